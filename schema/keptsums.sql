-- Kept totals of an account book's ledger items (nayegtable, see book.sql), so the totals read a
-- row instead of summing the book: two tables, the triggers that keep them in the same
-- transaction as every write, and their rows filled from the items the file holds. Each amount
-- is kept as two halves (amount / 2^32 and amount % 2^32, as 64-bit integers) whose sums cannot
-- overflow; a total is hi * 2^32 + lo, put together exactly in 128 bits.
--
-- This one text serves both ways a book gains them: a new book file runs it right after
-- book.sql (no items yet: the book row of zeros), and a book file made before the totals were
-- kept runs it in one transaction when the program opens the file, its rows then filled from the
-- items. A book whose triggers are not the ones this file makes (another program dropped or
-- replaced one, which may have left the totals wrong) runs it again, its two tables made anew and
-- filled from the items. The build compiles this file into the program (app/keptsums).
--
-- A REPLACE (and an UPDATE OR REPLACE onto another item's key) removes the row it replaces
-- through the delete trigger only when the writing connection turned recursive triggers on; the
-- triggers of replaced.sql, which always runs with this file, take that row out otherwise. The
-- triggers write only tables that have none: nothing recurses.

-- One row per day that has or had items ("" holds items without a day).
CREATE TABLE nayegdaysum (
  iday TEXT PRIMARY KEY,                    -- the day, as nayegtable.iday
  n INTEGER NOT NULL DEFAULT 0,             -- items of the day
  suiphi INTEGER NOT NULL DEFAULT 0,        -- income: sum of the high halves
  suiplo INTEGER NOT NULL DEFAULT 0,        -- income: sum of the low halves
  jichulhi INTEGER NOT NULL DEFAULT 0,      -- expense: sum of the high halves
  jichullo INTEGER NOT NULL DEFAULT 0       -- expense: sum of the low halves
);
-- The whole book: exactly one row.
CREATE TABLE nayegbooksum (
  n INTEGER NOT NULL DEFAULT 0,
  suiphi INTEGER NOT NULL DEFAULT 0,
  suiplo INTEGER NOT NULL DEFAULT 0,
  jichulhi INTEGER NOT NULL DEFAULT 0,
  jichullo INTEGER NOT NULL DEFAULT 0
);
-- An amount counts as msum() counts it (Null as nothing). The day row is added without a
-- conflict clause, which a writing statement's own clause would override.
CREATE TRIGGER nayegtable_sumadd AFTER INSERT ON nayegtable BEGIN
  INSERT INTO nayegdaysum (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaysum WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaysum SET n = n + 1,
    suiphi = suiphi + CAST(coalesce(NEW.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo + CAST(coalesce(NEW.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi + CAST(coalesce(NEW.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo + CAST(coalesce(NEW.jichul, 0) AS INTEGER) % 4294967296
    WHERE iday = coalesce(NEW.iday, '');
  UPDATE nayegbooksum SET n = n + 1,
    suiphi = suiphi + CAST(coalesce(NEW.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo + CAST(coalesce(NEW.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi + CAST(coalesce(NEW.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo + CAST(coalesce(NEW.jichul, 0) AS INTEGER) % 4294967296;
END;
CREATE TRIGGER nayegtable_sumdel AFTER DELETE ON nayegtable BEGIN
  UPDATE nayegdaysum SET n = n - 1,
    suiphi = suiphi - CAST(coalesce(OLD.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo - CAST(coalesce(OLD.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi - CAST(coalesce(OLD.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo - CAST(coalesce(OLD.jichul, 0) AS INTEGER) % 4294967296
    WHERE iday = coalesce(OLD.iday, '');
  UPDATE nayegbooksum SET n = n - 1,
    suiphi = suiphi - CAST(coalesce(OLD.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo - CAST(coalesce(OLD.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi - CAST(coalesce(OLD.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo - CAST(coalesce(OLD.jichul, 0) AS INTEGER) % 4294967296;
END;
CREATE TRIGGER nayegtable_sumupd AFTER UPDATE OF iday, suip, jichul ON nayegtable BEGIN
  UPDATE nayegdaysum SET n = n - 1,
    suiphi = suiphi - CAST(coalesce(OLD.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo - CAST(coalesce(OLD.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi - CAST(coalesce(OLD.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo - CAST(coalesce(OLD.jichul, 0) AS INTEGER) % 4294967296
    WHERE iday = coalesce(OLD.iday, '');
  UPDATE nayegbooksum SET n = n - 1,
    suiphi = suiphi - CAST(coalesce(OLD.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo - CAST(coalesce(OLD.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi - CAST(coalesce(OLD.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo - CAST(coalesce(OLD.jichul, 0) AS INTEGER) % 4294967296;
  INSERT INTO nayegdaysum (iday) SELECT coalesce(NEW.iday, '')
    WHERE NOT EXISTS (SELECT 1 FROM nayegdaysum WHERE iday = coalesce(NEW.iday, ''));
  UPDATE nayegdaysum SET n = n + 1,
    suiphi = suiphi + CAST(coalesce(NEW.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo + CAST(coalesce(NEW.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi + CAST(coalesce(NEW.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo + CAST(coalesce(NEW.jichul, 0) AS INTEGER) % 4294967296
    WHERE iday = coalesce(NEW.iday, '');
  UPDATE nayegbooksum SET n = n + 1,
    suiphi = suiphi + CAST(coalesce(NEW.suip, 0) AS INTEGER) / 4294967296, suiplo = suiplo + CAST(coalesce(NEW.suip, 0) AS INTEGER) % 4294967296,
    jichulhi = jichulhi + CAST(coalesce(NEW.jichul, 0) AS INTEGER) / 4294967296, jichullo = jichullo + CAST(coalesce(NEW.jichul, 0) AS INTEGER) % 4294967296;
END;

-- The book's one row, from the day rows: zeros in a new book. A book that gains the totals with
-- items fills its day rows from them by one walk in stored order and sets this row from them
-- (booktotals::filldays): a GROUP BY of every item's day would sort every item in memory first.
INSERT INTO nayegbooksum (n, suiphi, suiplo, jichulhi, jichullo)
  SELECT coalesce(sum(n), 0), coalesce(sum(suiphi), 0), coalesce(sum(suiplo), 0),
    coalesce(sum(jichulhi), 0), coalesce(sum(jichullo), 0)
  FROM nayegdaysum;
