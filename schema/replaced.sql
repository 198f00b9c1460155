-- What a REPLACE removes from an account book's ledger items (nayegtable, see book.sql), whoever
-- runs it and with whatever settings. A REPLACE (INSERT OR REPLACE, REPLACE, or UPDATE OR REPLACE
-- onto another item's key) removes the item it replaces through the delete triggers only when the
-- writing connection turned recursive triggers on, which the engine leaves off and other programs
-- do not set. So before each insert or key change the item under the new key, if any, is noted
-- here; a delete trigger that does fire takes its note away; and the triggers after the write
-- (here for the kept totals, in daywrites.sql and rewrites.sql for the days written and the count
-- of rewrites) take out what is still noted under the written key: the item that the REPLACE
-- removed without a trigger. A key that matches nothing notes nothing, and a note under another
-- key than the one written (an insert that took a new key) is never read. Each row's note is made
-- afresh before its write, so what a finished statement leaves here is never read again.
--
-- Runs with keptsums.sql (a new book file, and a book that gains its totals), and on its own over
-- a book whose totals were kept before this file existed; every statement may run again over a
-- file that holds some of it. The build compiles this file into the program (app/keptsums).

CREATE TABLE IF NOT EXISTS nayegreplaced (
  idx INTEGER,    -- the key written
  iday TEXT,      -- the item that stood under it, as it stood
  suip INTEGER,
  jichul INTEGER
);
DROP TRIGGER IF EXISTS nayegtable_replins;
DROP TRIGGER IF EXISTS nayegtable_replupd;
DROP TRIGGER IF EXISTS nayegtable_repldel;
DROP TRIGGER IF EXISTS nayegtable_sumrepl;
DROP TRIGGER IF EXISTS nayegtable_sumreplupd;
-- The note holds no constraint, so a writing statement's own conflict clause cannot act on it.
CREATE TRIGGER nayegtable_replins BEFORE INSERT ON nayegtable BEGIN
  DELETE FROM nayegreplaced;
  INSERT INTO nayegreplaced (idx, iday, suip, jichul)
    SELECT idx, iday, suip, jichul FROM nayegtable WHERE idx = NEW.idx;
END;
CREATE TRIGGER nayegtable_replupd BEFORE UPDATE ON nayegtable BEGIN
  DELETE FROM nayegreplaced;
  INSERT INTO nayegreplaced (idx, iday, suip, jichul)
    SELECT idx, iday, suip, jichul FROM nayegtable WHERE idx = NEW.idx AND NEW.idx IS NOT OLD.idx;
END;
CREATE TRIGGER nayegtable_repldel AFTER DELETE ON nayegtable BEGIN
  DELETE FROM nayegreplaced WHERE idx = OLD.idx;
END;
-- The replaced item leaves the kept totals of its day and of the book.
CREATE TRIGGER nayegtable_sumrepl AFTER INSERT ON nayegtable BEGIN
  UPDATE nayegdaysum SET n = n - 1,
    suiphi = suiphi - (SELECT CAST(coalesce(suip, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    suiplo = suiplo - (SELECT CAST(coalesce(suip, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichulhi = jichulhi - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichullo = jichullo - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx)
    WHERE iday = (SELECT coalesce(iday, '') FROM nayegreplaced WHERE idx = NEW.idx);
  UPDATE nayegbooksum SET n = n - 1,
    suiphi = suiphi - (SELECT CAST(coalesce(suip, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    suiplo = suiplo - (SELECT CAST(coalesce(suip, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichulhi = jichulhi - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichullo = jichullo - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx)
    WHERE EXISTS (SELECT 1 FROM nayegreplaced WHERE idx = NEW.idx);
END;
CREATE TRIGGER nayegtable_sumreplupd AFTER UPDATE ON nayegtable WHEN NEW.idx IS NOT OLD.idx BEGIN
  UPDATE nayegdaysum SET n = n - 1,
    suiphi = suiphi - (SELECT CAST(coalesce(suip, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    suiplo = suiplo - (SELECT CAST(coalesce(suip, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichulhi = jichulhi - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichullo = jichullo - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx)
    WHERE iday = (SELECT coalesce(iday, '') FROM nayegreplaced WHERE idx = NEW.idx);
  UPDATE nayegbooksum SET n = n - 1,
    suiphi = suiphi - (SELECT CAST(coalesce(suip, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    suiplo = suiplo - (SELECT CAST(coalesce(suip, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichulhi = jichulhi - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) / 4294967296 FROM nayegreplaced WHERE idx = NEW.idx),
    jichullo = jichullo - (SELECT CAST(coalesce(jichul, 0) AS INTEGER) % 4294967296 FROM nayegreplaced WHERE idx = NEW.idx)
    WHERE EXISTS (SELECT 1 FROM nayegreplaced WHERE idx = NEW.idx);
END;
