-- Settings-and-assets data file (data/KVS.mdb): colours and other keyed
-- settings, the options row, the backup folder, the calendar's reminders and
-- cell colours, and every asset and liability record with its transactions.
--
-- Conventions of all data files: dates are "YYYY-MM-DD" text; amounts are
-- INTEGER ten-thousandths (marked "money"); text that SQL compares is
-- COLLATE NOCASE so lookups ignore letter case. Lengths in comments are the
-- limits the entry boxes enforce; the tables do not enforce them.
-- The file ships without rows: the program adds the rows it needs.

-- Keyed settings rows. "1", "2", "3": colour sets (colour numbers
-- red + 256*green + 65536*blue); "40": the reports' settling day in color1;
-- "41": the address book's ten column titles in color1..color10.
-- The value columns have no declared type on purpose: they hold colour numbers
-- in some rows and titles in others, and each value must come back exactly as
-- it was written (a number as that number, a title as that text).
CREATE TABLE usercolor1 (
  "Desc" TEXT COLLATE NOCASE,               -- row key
  color1, color2, color3, color4, color5,
  color6, color7, color8, color9, color10,
  color11, color12, color13, color14, color15,
  color16, color17, color18, color19, color20
);
CREATE INDEX usercolor1_desc ON usercolor1 ("Desc");

-- The single options row (the first row read; no key).
CREATE TABLE setupval (
  s1 INTEGER,                               -- bank register "Save to account book": 1 ticked
  s2 INTEGER,                               -- the same box of the stock register
  s3 INTEGER,                               -- the same box of the insurance register
  s4 INTEGER,                               -- the same box of the real-estate register
  s5 TEXT,                                  -- program name, at most 20 characters
  s6 INTEGER,                               -- "List Code Menu": 0 or 1
  s7 INTEGER,                               -- "Input Order": 0 or 1
  s8 INTEGER,                               -- monthly report "Select to see detail"
  s9 INTEGER,                               -- customized report "Select to see detail"
  s10 INTEGER,                              -- yearly report "Select to see detail"
  s11 INTEGER                               -- daily report "Select to see detail"
);

-- Backup location of the exit window: one row.
CREATE TABLE table2 (
  num INTEGER,                              -- always 0
  s9 TEXT                                   -- backup folder path
);

-- Calendar reminders: one row a day; rows are switched off, never deleted.
CREATE TABLE dan1 (
  ilsi TEXT,                                -- the day reminded of, "YYYY-MM-DD"
  num1 INTEGER,                             -- 1 = reminder on, 0 = off
  num2 INTEGER                              -- remind this many days before (1..31)
);
CREATE INDEX dan1_ilsi ON dan1 (ilsi);

-- Calendar cell colours chosen for a day: one row a day.
CREATE TABLE dan2 (
  ilsi TEXT,                                -- the day, "YYYY-MM-DD"
  gul INTEGER,                              -- background colour number; Null = default
  gul2 INTEGER                              -- font colour number; Null = default
);
CREATE INDEX dan2_ilsi ON dan2 (ilsi);

-- Bank accounts. The balance is not stored: it is the account's deposits
-- less its payments in banktable.
CREATE TABLE bankinfo (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- account key
  num INTEGER,                              -- display order (ascending)
  isuse INTEGER,                            -- 0 = count as an asset, 1 = do not
  bankname TEXT COLLATE NOCASE,             -- bank name, at most 15 characters
  tongname TEXT COLLATE NOCASE,             -- account name, at most 25
  Name TEXT COLLATE NOCASE,                 -- depositor, at most 25
  accountnum TEXT COLLATE NOCASE,           -- account number as text, at most 25
  pwd TEXT,                                 -- the account's password as the user keeps it, at most 50
  balday TEXT,                              -- free text "Starting date", at most 125
  manday TEXT,                              -- free text "Ending date", at most 75
  Memo TEXT                                 -- memo, any length
);

-- Bank transactions: exactly one of inmoney and outmoney is set.
CREATE TABLE banktable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- transaction key
  banknum INTEGER,                          -- owner: bankinfo.idx
  guraday TEXT,                             -- transaction date, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- payee, at most 25 characters
  inmoney INTEGER,                          -- money: deposit, or Null
  outmoney INTEGER,                         -- money: payment, or Null
  Memo TEXT                                 -- memo, any length, or Null
);
CREATE INDEX banktable_owner ON banktable (banknum, guraday);
CREATE INDEX banktable_guraday ON banktable (guraday);

-- Card and check accounts. Expiry, settling day and demand period are kept
-- as positions in their choice lists.
CREATE TABLE cardinfo (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- account key
  num INTEGER,                              -- display order (ascending)
  cardoff TEXT COLLATE NOCASE,              -- issuing company, at most 25 characters
  cardname TEXT COLLATE NOCASE,             -- name, at most 25
  cardnum TEXT COLLATE NOCASE,              -- card number, at most 25
  cardpw TEXT,                              -- the card's password as the user keeps it, at most 25
  usey INTEGER,                             -- expiry year - 2001
  usem INTEGER,                             -- expiry month 0..11
  payday INTEGER,                           -- settling day - 1 (0..30)
  cycnum TEXT,                              -- "CYC" code, at most 10
  payday1 INTEGER,                          -- demand period start month: 0 two months before, 1 previous, 2 this
  payday2 INTEGER,                          -- demand period start day - 1 (0..30)
  payday3 INTEGER,                          -- demand period end month, coded as payday1
  payday4 INTEGER,                          -- demand period end day - 1 (0..30)
  accountnum INTEGER,                       -- paying bank account: bankinfo.idx
  limitcard TEXT,                           -- card limit, a number as typed, at most 75
  hyunm TEXT,                               -- cash withdrawal limit, as typed, at most 75
  daem TEXT,                                -- card loan limit, as typed, at most 75
  balday TEXT,                              -- issue date, "YYYY-MM-DD"
  bigo TEXT                                 -- memo, any length
);

-- Card purchases: one row per settlement, that is one row for a full payment
-- or one row per monthly quota; the rows of a purchase share halnum.
CREATE TABLE cardtable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- row key
  cardnum INTEGER,                          -- owner: cardinfo.idx
  cardday TEXT,                             -- purchase date, "YYYY-MM-DD"
  halbu INTEGER,                            -- 0 = full payment, 1..60 = number of quotas
  Item TEXT COLLATE NOCASE,                 -- payee, at most 25 characters
  usemoney INTEGER,                         -- money: payment settled by this row
  susum INTEGER,                            -- money: service charge settled by this row, or Null
  totalm INTEGER,                           -- money: purchase total (payment + charge), same on every row
  Memo TEXT,                                -- memo of the purchase, or Null
  ispay INTEGER,                            -- 0 = not settled, 1 = settled
  payday TEXT,                              -- settling date of this row, "YYYY-MM-DD"
  halnum INTEGER,                           -- purchase group: idx of the purchase's first row
  whatnum INTEGER                           -- quota number 1..n; Null on a full payment
);
CREATE INDEX cardtable_owner ON cardtable (cardnum, payday);
CREATE INDEX cardtable_halnum ON cardtable (halnum);

-- Stock accounts. The two amounts are kept as the text typed.
CREATE TABLE certiinfo (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- account key
  num INTEGER,                              -- display order (ascending)
  phday TEXT,                               -- final rating date, "YYYY-MM-DD"
  certioff TEXT COLLATE NOCASE,             -- stock company, at most 25 characters
  accountname TEXT COLLATE NOCASE,          -- title, at most 25
  accountnum TEXT COLLATE NOCASE,           -- account number, at most 25
  soname TEXT COLLATE NOCASE,               -- proprietor, at most 25
  chumoney TEXT,                            -- presumed stock price, numeric text, at most 75
  phmoney TEXT,                             -- rating amount, numeric text, at most 75
  bigo TEXT                                 -- memo, any length
);

-- Stock account transactions: exactly one of inmoney and outmoney is set.
CREATE TABLE certitable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- transaction key
  cnum INTEGER,                             -- owner: certiinfo.idx
  guraday TEXT,                             -- transaction date, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- payee, at most 25 characters, or Null
  inmoney INTEGER,                          -- money: deposit, or Null
  outmoney INTEGER,                         -- money: payment, or Null
  Memo TEXT                                 -- memo, or Null
);
CREATE INDEX certitable_owner ON certitable (cnum, guraday);

-- Insurance policies. The list fields hold the chosen item's text; the three
-- number fields are kept as the text typed.
CREATE TABLE insinfo (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- policy key
  num INTEGER,                              -- display order (ascending)
  isst TEXT COLLATE NOCASE,                 -- state: "Normal" or "Not valid"
  isgubun TEXT COLLATE NOCASE,              -- type: "Saving" or "Security"
  napipkind TEXT COLLATE NOCASE,            -- payment type
  inskind TEXT COLLATE NOCASE,              -- class
  gday TEXT,                                -- issue date, "YYYY-MM-DD"
  mday TEXT,                                -- expiry date, "YYYY-MM-DD"
  insoffice TEXT COLLATE NOCASE,            -- insurance company, at most 25 characters
  sangname TEXT COLLATE NOCASE,             -- insurance name, at most 25
  jungnum TEXT COLLATE NOCASE,              -- policy account number, at most 25
  rname TEXT COLLATE NOCASE,                -- contractor, at most 25
  pname TEXT COLLATE NOCASE,                -- insured person, at most 25
  mannum TEXT,                              -- total number of payments, numeric text, at most 75
  napnum TEXT,                              -- payments made, numeric text, at most 75
  naptotal TEXT,                            -- total paid, numeric text, at most 75
  Name TEXT,                                -- contact number, at most 75
  bigo TEXT                                 -- memo, any length
);

-- Insurance transactions: exactly one of inmoney and outmoney is set.
CREATE TABLE instable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- transaction key
  insnum INTEGER,                           -- owner: insinfo.idx
  guraday TEXT,                             -- transaction date, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- payee, at most 25 characters, or Null
  inmoney INTEGER,                          -- money: deposit, or Null
  outmoney INTEGER,                         -- money: payment, or Null
  Memo TEXT                                 -- memo, or Null
);
CREATE INDEX instable_owner ON instable (insnum, guraday);

-- Real estate and other assets. The two amounts are kept as the text typed.
CREATE TABLE realinfo (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- asset key
  num INTEGER,                              -- display order (ascending)
  gubun INTEGER,                            -- kind 0..5: Apartment, House, Territory,
                                            -- Store/Building, Factory/Warehouse, Others
  chday TEXT,                               -- issue date, "YYYY-MM-DD"
  phday TEXT,                               -- final rating date, "YYYY-MM-DD"
  jasanname TEXT COLLATE NOCASE,            -- name of the asset, at most 25 characters
  souju TEXT COLLATE NOCASE,                -- owner or tenant, at most 25
  realmoney TEXT,                           -- rating amount, numeric text, at most 25
  daemoney TEXT,                            -- loan amount, numeric text, at most 25
  bigo TEXT                                 -- memo, any length
);

-- Real estate and other asset transactions: exactly one of inmoney and
-- outmoney is set.
CREATE TABLE realtable (
  idx INTEGER PRIMARY KEY AUTOINCREMENT,    -- transaction key
  realnum INTEGER,                          -- owner: realinfo.idx
  readday TEXT,                             -- transaction date, "YYYY-MM-DD"
  Item TEXT COLLATE NOCASE,                 -- payee, at most 25 characters, or Null
  inmoney INTEGER,                          -- money: deposit, or Null
  outmoney INTEGER,                         -- money: payment, or Null
  Memo TEXT                                 -- memo, or Null
);
CREATE INDEX realtable_owner ON realtable (realnum, readday);
