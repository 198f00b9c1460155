-- Account book data file: the empty template data/Ktemp.mdb, the default book
-- data/Ktempmaster.mdb and every further book data/Ktemp<FileName>.mdb (a new
-- book is a byte copy of the template or of another book). Holds the book's
-- ledger, list codes, monthly budget and pre-registered monthly items.
--
-- Conventions of all data files: dates are "YYYY-MM-DD" text; amounts are
-- INTEGER ten-thousandths (marked "money"); text that SQL compares is
-- COLLATE NOCASE so lookups ignore letter case. Lengths in comments are the
-- limits the entry boxes enforce; the tables do not enforce them.
-- Every book file also holds the kept totals of its ledger items, made by keptsums.sql right
-- after this file. The file ships without rows but the one row of nayegbooksum: the program
-- names group "0" "Income" itself.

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
