-- Master data file (data/Kmaster.mdb): the list of account books, the login
-- password, the ledger options row, the day memos and celebration days of the
-- calendar, the diary, the note pad and the address book.
--
-- Conventions of all data files: dates are "YYYY-MM-DD" text; amounts are
-- INTEGER ten-thousandths (marked "money"); text that SQL compares is
-- COLLATE NOCASE so lookups ignore letter case. Lengths in comments are the
-- limits the entry boxes enforce; the tables do not enforce them.
-- The file ships without rows: the program adds the rows it needs.

-- The login password: one row; only the first row is read and written.
CREATE TABLE gagyebu (
  pwd TEXT                                  -- login password as a salted hash (a clear value is
                                            -- hashed at the next login); Null = none set
);

-- Account books, one row each; the book's own file is data/Ktemp<FileName>.mdb.
CREATE TABLE jangtable (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- book identity; new books get higher numbers
  FileName TEXT COLLATE NOCASE,             -- "master" for the default book, "master<num>" for the others
  jangname TEXT COLLATE NOCASE,             -- name shown to the user, at most 25 characters
  bigo INTEGER                              -- display order (ascending); Up/Down swap two values
);
CREATE INDEX jangtable_bigo ON jangtable (bigo);

-- Ledger options: only the row whose Memo is "mainorder" is used.
CREATE TABLE iljungt (
  Memo TEXT COLLATE NOCASE,                 -- row key: "mainorder"
  inputday TEXT,                            -- day of the last change, "YYYY-MM-DD"
  readok TEXT                               -- "0".."3": 1 = newest first, + 2 = two decimals
);
CREATE INDEX iljungt_memo ON iljungt (Memo);

-- Day memos of the calendar: one row a day, looked up by the date.
CREATE TABLE diary (
  inputday TEXT,                            -- the day, "YYYY-MM-DD"
  Memo TEXT                                 -- memo of any length, may hold line breaks; Null = emptied
);
CREATE INDEX diary_inputday ON diary (inputday);

-- Celebration days: a title on a month and day, every year or in one year.
CREATE TABLE memday (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- key; higher = entered later
  subname TEXT COLLATE NOCASE,              -- title, at most 20 characters
  iday TEXT COLLATE NOCASE,                 -- month and day "MMDD"; day 31 stands for the month's last day
  yundo TEXT COLLATE NOCASE,                -- "rep" = every year, else the four-digit year
  yangum TEXT COLLATE NOCASE,               -- always "plus"
  phyung TEXT COLLATE NOCASE                -- "gong" = holiday, "pday" = plain day
);
CREATE INDEX memday_iday ON memday (iday);

-- Address book, one row per contact; every field is searchable by keyword.
CREATE TABLE address (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- record key
  Name TEXT COLLATE NOCASE,                 -- name, at most 15 characters, required
  hp TEXT COLLATE NOCASE,                   -- cell phone, at most 25
  tel1 TEXT COLLATE NOCASE,                 -- phone 1, at most 25
  tel2 TEXT COLLATE NOCASE,                 -- phone 2, at most 25
  fax TEXT COLLATE NOCASE,                  -- fax, at most 25
  email TEXT COLLATE NOCASE,                -- e-mail, at most 50
  homepage TEXT COLLATE NOCASE,             -- home page, at most 125
  juso TEXT COLLATE NOCASE,                 -- postal address, at most 75
  zipnum TEXT COLLATE NOCASE,               -- zip code, at most 7
  bigo TEXT COLLATE NOCASE                  -- memo, any length, lines separated by CR LF
);
CREATE INDEX address_name ON address (Name);

-- Diary: one entry per day with title, text and weather.
CREATE TABLE ilgit (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- key, only counted
  iday TEXT,                                -- the day, "YYYY-MM-DD"
  subname TEXT COLLATE NOCASE,              -- title, at most 20 characters
  Memo TEXT COLLATE NOCASE,                 -- content, any length; Null when empty
  nalssi INTEGER                            -- weather 1..9
);
CREATE INDEX ilgit_iday ON ilgit (iday);

-- Note pad: titled memos with the date and time of their last save.
CREATE TABLE memot (
  num INTEGER PRIMARY KEY AUTOINCREMENT,    -- key; listed newest first
  subname TEXT COLLATE NOCASE,              -- title, at most 20 characters
  Memo TEXT COLLATE NOCASE,                 -- content, any length; Null when empty
  iday TEXT,                                -- date of the last save, "YYYY-MM-DD"
  itime TEXT                                -- time of the last save, "hh:mm"
);
