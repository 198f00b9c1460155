-- The days of an account book's ledger items (nayegtable, see book.sql) that were last written,
-- so that a list of the book learns which of its days another program changed: one row per day
-- that was written since the book gained this table, with the number of the write that last
-- touched it. The numbers rise with every write (the greatest so far plus one), so a reader that
-- noted the greatest asks for the days above it. Kept by triggers in the same transaction as
-- every insert, change and delete, whoever makes it and with whatever settings: the day of an item
-- that a REPLACE removed is noted through replaced.sql's note, whether or not the delete trigger
-- fired for it.
--
-- Run by the program when it opens a book file without it, in one transaction; every statement
-- may run again over a file that holds some of it. Programs that know nothing of it write through
-- its triggers as through the kept sums'. The build compiles this file into the program
-- (app/keptsums).

CREATE TABLE IF NOT EXISTS nayegdaywrites (
  iday TEXT PRIMARY KEY,           -- the day, as nayegtable.iday ("" for items without a day)
  at INTEGER NOT NULL DEFAULT 0    -- the number of the write that last touched it
);
CREATE INDEX IF NOT EXISTS nayegdaywrites_at ON nayegdaywrites (at);
DROP TRIGGER IF EXISTS nayegtable_dayadd;
DROP TRIGGER IF EXISTS nayegtable_daydel;
DROP TRIGGER IF EXISTS nayegtable_dayupd;
DROP TRIGGER IF EXISTS nayegtable_dayrepl;
DROP TRIGGER IF EXISTS nayegtable_dayreplupd;
-- The note of replaced.sql, made here too so that these triggers never read a table the file lacks.
CREATE TABLE IF NOT EXISTS nayegreplaced (idx INTEGER, iday TEXT, suip INTEGER, jichul INTEGER);
-- The day row is added without a conflict clause, which a writing statement's own clause would
-- override (as in keptsums.sql).
CREATE TRIGGER nayegtable_dayadd AFTER INSERT ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(NEW.iday, '');
END;
CREATE TRIGGER nayegtable_daydel AFTER DELETE ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(OLD.iday, '');
END;
CREATE TRIGGER nayegtable_dayupd AFTER UPDATE ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(OLD.iday, '');
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(NEW.iday, '');
END;
-- The day of the item a REPLACE removed; nothing when the write replaced none.
CREATE TRIGGER nayegtable_dayrepl AFTER INSERT ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(r.iday, '') FROM nayegreplaced r WHERE r.idx = NEW.idx
    AND NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(r.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1
    WHERE iday = (SELECT coalesce(iday, '') FROM nayegreplaced WHERE idx = NEW.idx);
END;
CREATE TRIGGER nayegtable_dayreplupd AFTER UPDATE ON nayegtable WHEN NEW.idx IS NOT OLD.idx BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(r.iday, '') FROM nayegreplaced r WHERE r.idx = NEW.idx
    AND NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(r.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1
    WHERE iday = (SELECT coalesce(iday, '') FROM nayegreplaced WHERE idx = NEW.idx);
END;
