-- Account book data file: the empty template data/Ktemp.mdb, the default book
-- data/Ktempmaster.mdb and every further book data/Ktemp<FileName>.mdb (a new
-- book is a byte copy of the template or of another book). Holds the book's
-- ledger, list codes, monthly budget and pre-registered monthly items.
--
-- Conventions of all data files: dates are "YYYY-MM-DD" text; amounts are
-- INTEGER ten-thousandths (marked "money"); text that SQL compares is
-- COLLATE NOCASE so lookups ignore letter case. Lengths in comments are the
-- limits the entry boxes enforce; the tables do not enforce them.
-- The file ships without rows but the one row of nayegbooksum: the program names group "0"
-- "Income" itself.

-- Ledger items: exactly one of suip and jichul is set.
CREATE TABLE nayegtable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- item key; later items get larger keys
  iday TEXT,                                -- day of the item, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- what the item is, at most 50 characters
  suip INTEGER,                             -- money: income, or Null
  jichul INTEGER,                           -- money: expense, or Null
  code TEXT COLLATE NOCASE                  -- sub list code, 2 characters; "0x" = income
);
CREATE INDEX nayegtable_iday ON nayegtable (iday);
CREATE INDEX nayegtable_code ON nayegtable (code);

-- Kept totals of the ledger items, so the totals read a row instead of summing the book. Each
-- amount is kept as two halves (amount / 2^32 and amount % 2^32, as 64-bit integers) whose sums
-- cannot overflow; a total is hi * 2^32 + lo, put together exactly in 128 bits. The program adds
-- these parts, filled from the items, to a book file that lacks them when it opens it.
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
INSERT INTO nayegbooksum (n) VALUES (0);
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

-- Group lists: one row per group code "0".."9", "a".."z"; "0" is income.
CREATE TABLE codekindtable (
  codekind TEXT COLLATE NOCASE,             -- group code, 1 character
  "Desc" TEXT COLLATE NOCASE                -- group name, at most 25 characters; Null = free group
);
CREATE INDEX codekindtable_codekind ON codekindtable (codekind);

-- Sub lists: one row per sub code (group character + one code character).
CREATE TABLE codesub (
  code TEXT COLLATE NOCASE,                 -- sub code, 2 characters
  CodeName TEXT COLLATE NOCASE              -- sub name, at most 25 characters; Null = free code
);
CREATE INDEX codesub_code ON codesub (code);

-- Monthly budget: one row per calendar month and sub code, found by both.
CREATE TABLE regtable (
  iday TEXT,                                -- first day of the month, "YYYY-MM-DD"
  Item TEXT,                                -- copy of the sub code
  suip INTEGER,                             -- money: budget of an income code, or Null
  jichul INTEGER,                           -- money: budget of an expense code, or Null
  code TEXT COLLATE NOCASE                  -- sub code, 2 characters
);
CREATE INDEX regtable_iday_code ON regtable (iday, code);
CREATE INDEX regtable_code_iday ON regtable (code, iday);

-- Pre-registered monthly rules: due on day autoday of every month from stday,
-- up to endday when InputType is 1. Exactly one of suip and jichul is set.
CREATE TABLE myautoin (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- rule key, copied into myautode.janum
  autoday INTEGER,                          -- day of the month 1..31 (the last day in a shorter month)
  Item TEXT COLLATE NOCASE,                 -- item text, at most 50 characters
  suip INTEGER,                             -- money: income, or Null
  jichul INTEGER,                           -- money: expense, or Null
  code TEXT COLLATE NOCASE,                 -- sub code, 2 characters
  InputType INTEGER,                        -- 0 = no end date, 1 = ends at endday
  stday TEXT,                               -- start date, "YYYY-MM-DD"
  endday TEXT,                              -- end date, "YYYY-MM-DD"; always stored
  bigo TEXT,                                -- memo, at most 100 characters, may hold line breaks
  regday TEXT                               -- day of the last save, "YYYY-MM-DD"
);
CREATE INDEX myautoin_code ON myautoin (code);

-- Entries generated from the rules: one per rule and due month, posted
-- together with a ledger item of the same values (no link is kept).
CREATE TABLE myautode (
  janum INTEGER,                            -- the rule: myautoin.num
  iday TEXT,                                -- due date it was generated for, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- item text
  suip INTEGER,                             -- money: income, or Null
  jichul INTEGER,                           -- money: expense, or Null
  code TEXT COLLATE NOCASE                  -- sub code, 2 characters
);
CREATE INDEX myautode_janum_iday ON myautode (janum, iday);
CREATE INDEX myautode_code ON myautode (code);
