-- The design database: the build makes <program dir>/data/Parvel.db from this
-- file when it is missing. The program itself never creates or alters tables.
-- Declared types read back as the field type codes of the record windows:
-- INTEGER 3, DOUBLE 5, DATETIME 7, TEXT 202, MEMO 203. Keys are AUTOINCREMENT
-- so rows read back in the order they were added, even after deletions.

CREATE TABLE Mdots (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  模具编号 TEXT,
  产品名称 TEXT,
  制作日期 DATETIME,
  网区总长 DOUBLE,
  网区总宽 DOUBLE,
  导光板厚 DOUBLE,
  灯个数 DOUBLE,
  灯间距 DOUBLE,
  灯至边距 DOUBLE,
  灯扩散角 DOUBLE,
  灯距视区 DOUBLE,
  暗区长度 DOUBLE,
  布点类型 TEXT,
  初始点直径 DOUBLE,
  初始X间距 DOUBLE,
  初始Y间距 DOUBLE,
  灯间点直径 DOUBLE,
  两边点直径 DOUBLE,
  最终点直径 DOUBLE,
  最终X间距 DOUBLE,
  最终Y间距 DOUBLE,
  LengthwiseSlope DOUBLE,
  BetweenLampsSlope DOUBLE,
  EdgeSlope DOUBLE,
  InitialAreaRatio DOUBLE,
  FinalAreaRatio DOUBLE,
  BetweenLampsAreaRatio DOUBLE,
  EdgeAreaRatio DOUBLE
);

CREATE TABLE Xdots (
  编号 INTEGER PRIMARY KEY AUTOINCREMENT,
  点组类 TEXT,
  点组名 TEXT,
  坐标 MEMO
);
