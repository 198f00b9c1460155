-- The days and the keys of an account book's ledger items (nayegtable, see book.sql) that were
-- last written, so that a list of the book learns what another program changed: one row per day
-- that was written since the book gained this table, with the number of the write that last
-- touched it. The numbers rise with every write (the greatest so far plus one), so a reader that
-- noted the greatest asks for the days above it. Kept by triggers in the same transaction as
-- every insert, change and delete, whoever makes it and with whatever settings: the day of an item
-- that a REPLACE removed is noted through replaced.sql's note, whether or not the delete trigger
-- fired for it.
--
-- The same triggers note each key written (nayegtable.idx) with the number of its write, so that
-- a list can read again only the rows a bulk change or delete touched instead of whole days. A
-- REPLACE needs no key of its own: the item it removed stood under the key written, which the
-- insert or change notes. Those notes would grow with every key ever written, so the program
-- clears them when it opens the book and keeps in nayegkeyfloor the number above which they are
-- whole: a reader that noted a number below it cannot tell which keys were written and reads
-- again as it would without them.
--
-- Run by the program when it opens a book file without it, or whose triggers are not the ones this
-- file makes (another program dropped or replaced one), in one transaction; every statement
-- may run again over a file that holds some of it. Programs that know nothing of it write through
-- its triggers as through the kept sums'. The build compiles this file into the program
-- (app/keptsums).

CREATE TABLE IF NOT EXISTS nayegdaywrites (
  iday TEXT PRIMARY KEY,           -- the day, as nayegtable.iday ("" for items without a day)
  at INTEGER NOT NULL DEFAULT 0    -- the number of the write that last touched it
);
CREATE INDEX IF NOT EXISTS nayegdaywrites_at ON nayegdaywrites (at);
CREATE TABLE IF NOT EXISTS nayegkeywrites (
  idx INTEGER PRIMARY KEY,         -- the key written, as nayegtable.idx
  at INTEGER NOT NULL DEFAULT 0    -- the number of the write that last touched it
);
CREATE INDEX IF NOT EXISTS nayegkeywrites_at ON nayegkeywrites (at);
-- One row: the keys written are all noted above this number. A book gaining the notes now has
-- noted none of its earlier writes. A file run again keeps its row; a table that lost it, or holds
-- more than one, is set to the latest write, which nothing written before can be above.
CREATE TABLE IF NOT EXISTS nayegkeyfloor (at INTEGER NOT NULL);
DELETE FROM nayegkeyfloor WHERE (SELECT count(*) FROM nayegkeyfloor) <> 1;
-- (The latest write in a subquery: an aggregate alone gives a row even where the condition holds none.)
INSERT INTO nayegkeyfloor (at) SELECT (SELECT coalesce(max(at), 0) FROM nayegdaywrites)
  WHERE NOT EXISTS (SELECT 1 FROM nayegkeyfloor);
DROP TRIGGER IF EXISTS nayegtable_dayadd;
DROP TRIGGER IF EXISTS nayegtable_daydel;
DROP TRIGGER IF EXISTS nayegtable_dayupd;
DROP TRIGGER IF EXISTS nayegtable_dayrepl;
DROP TRIGGER IF EXISTS nayegtable_dayreplupd;
-- The note of replaced.sql, made here too so that these triggers never read a table the file lacks.
CREATE TABLE IF NOT EXISTS nayegreplaced (idx INTEGER, iday TEXT, suip INTEGER, jichul INTEGER);
-- The day and key rows are added without a conflict clause, which a writing statement's own
-- clause would override (as in keptsums.sql). A key row is written once: added with its number,
-- or raised to it. Its number is the greatest after the day's, above any a reader noted before.
CREATE TRIGGER nayegtable_dayadd AFTER INSERT ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(NEW.iday, '');
  INSERT INTO nayegkeywrites (idx, at) SELECT NEW.idx, (SELECT max(at) FROM nayegdaywrites)
    WHERE NOT EXISTS (SELECT 1 FROM nayegkeywrites WHERE idx = NEW.idx);
  UPDATE nayegkeywrites SET at = (SELECT max(at) FROM nayegdaywrites)
    WHERE idx = NEW.idx AND at < (SELECT max(at) FROM nayegdaywrites);
END;
CREATE TRIGGER nayegtable_daydel AFTER DELETE ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(OLD.iday, '');
  INSERT INTO nayegkeywrites (idx, at) SELECT OLD.idx, (SELECT max(at) FROM nayegdaywrites)
    WHERE NOT EXISTS (SELECT 1 FROM nayegkeywrites WHERE idx = OLD.idx);
  UPDATE nayegkeywrites SET at = (SELECT max(at) FROM nayegdaywrites)
    WHERE idx = OLD.idx AND at < (SELECT max(at) FROM nayegdaywrites);
END;
CREATE TRIGGER nayegtable_dayupd AFTER UPDATE ON nayegtable BEGIN
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(OLD.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(OLD.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(OLD.iday, '');
  INSERT INTO nayegdaywrites (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaywrites WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaywrites SET at = (SELECT max(at) FROM nayegdaywrites) + 1 WHERE iday = coalesce(NEW.iday, '');
  INSERT INTO nayegkeywrites (idx, at) SELECT OLD.idx, (SELECT max(at) FROM nayegdaywrites)
    WHERE NOT EXISTS (SELECT 1 FROM nayegkeywrites WHERE idx = OLD.idx);
  UPDATE nayegkeywrites SET at = (SELECT max(at) FROM nayegdaywrites)
    WHERE idx = OLD.idx AND at < (SELECT max(at) FROM nayegdaywrites);
  INSERT INTO nayegkeywrites (idx, at) SELECT NEW.idx, (SELECT max(at) FROM nayegdaywrites)
    WHERE NEW.idx IS NOT OLD.idx AND NOT EXISTS (SELECT 1 FROM nayegkeywrites WHERE idx = NEW.idx);
  UPDATE nayegkeywrites SET at = (SELECT max(at) FROM nayegdaywrites)
    WHERE idx = NEW.idx AND NEW.idx IS NOT OLD.idx AND at < (SELECT max(at) FROM nayegdaywrites);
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
