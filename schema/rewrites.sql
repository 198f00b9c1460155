-- The count of every write that changes or removes an account book's ledger item (nayegtable,
-- see book.sql), so that a list of the book learns that more than an append happened: a table of
-- one row and the triggers that count in it. A REPLACE counts whether or not the delete trigger
-- fired for the item it removed: through replaced.sql's note of that item.
--
-- Run by the program when it opens a book file without it, or whose triggers are not the ones this
-- file makes (another program dropped or replaced one), in one transaction; every statement
-- may run again over a file that holds some of it. The build compiles this file into the program
-- (app/keptsums).

CREATE TABLE IF NOT EXISTS nayegrewrites (n INTEGER NOT NULL DEFAULT 0);
DELETE FROM nayegrewrites;
INSERT INTO nayegrewrites (n) VALUES (0);
DROP TRIGGER IF EXISTS nayegtable_rewriteupd;
DROP TRIGGER IF EXISTS nayegtable_rewritedel;
DROP TRIGGER IF EXISTS nayegtable_rewriterepl;
-- The note of replaced.sql, made here too so that these triggers never read a table the file lacks.
CREATE TABLE IF NOT EXISTS nayegreplaced (idx INTEGER, iday TEXT, suip INTEGER, jichul INTEGER);
CREATE TRIGGER nayegtable_rewriteupd AFTER UPDATE ON nayegtable BEGIN
  UPDATE nayegrewrites SET n = n + 1;
END;
CREATE TRIGGER nayegtable_rewritedel AFTER DELETE ON nayegtable BEGIN
  UPDATE nayegrewrites SET n = n + 1;
END;
CREATE TRIGGER nayegtable_rewriterepl AFTER INSERT ON nayegtable BEGIN
  UPDATE nayegrewrites SET n = n + 1 WHERE EXISTS (SELECT 1 FROM nayegreplaced WHERE idx = NEW.idx);
END;
