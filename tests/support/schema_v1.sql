-- The planner database. Dates and times are ISO text so that they sort
-- chronologically; yes/no columns are 0 or 1. Names that the program finds
-- or sorts by compare without regard to letter case.
CREATE TABLE General_Info (
  Caregiver TEXT, Emergency_Phone TEXT, Birthing_Site TEXT, Blood_Pressure TEXT,
  Clinic TEXT, Office_Phone TEXT, Insurance_Company TEXT, Insur_Phone TEXT,
  Policy_Number TEXT, Pharmacy TEXT, Pharm_Phone TEXT, Normal_Weight TEXT,
  Date_Last_Period TEXT
);
CREATE TABLE Baby_Name (
  Name TEXT COLLATE NOCASE, Boy INTEGER NOT NULL DEFAULT 0, Girl INTEGER NOT NULL DEFAULT 0,
  Origin TEXT COLLATE NOCASE, Meaning TEXT
);
CREATE INDEX Baby_Name_Name ON Baby_Name (Name);
CREATE INDEX Baby_Name_Origin ON Baby_Name (Origin);
CREATE TABLE Chosen_Names (
  FirstName TEXT COLLATE NOCASE, MiddleName TEXT,
  Boy INTEGER NOT NULL DEFAULT 0, Girl INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Appointments (
  Appointment_Date TEXT NOT NULL PRIMARY KEY, Appointment_Time TEXT,
  Weight TEXT, Blood_Pressure TEXT, Gained TEXT, Heart_Rate TEXT,
  Tests_Performed TEXT, Comments TEXT
);
CREATE TABLE Shower (
  Lname TEXT COLLATE NOCASE, FName TEXT COLLATE NOCASE, Address TEXT, City TEXT, State TEXT,
  PostalCode TEXT, Phone TEXT, Announcement INTEGER NOT NULL DEFAULT 0, Gift TEXT,
  Thank_You_Card INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Wish_List (
  Item TEXT COLLATE NOCASE, Have_Item INTEGER NOT NULL DEFAULT 0,
  Necessity INTEGER NOT NULL DEFAULT 0, Category TEXT, Item_Cost TEXT
);
CREATE TABLE Baby_Items (
  Item TEXT COLLATE NOCASE, Category TEXT COLLATE NOCASE, Number_Needed TEXT, On_Hand TEXT
);
CREATE TABLE Equipment (
  Bassinet INTEGER NOT NULL DEFAULT 0, Cradle INTEGER NOT NULL DEFAULT 0,
  Crib INTEGER NOT NULL DEFAULT 0, Crib_Mattress INTEGER NOT NULL DEFAULT 0,
  Playpen INTEGER NOT NULL DEFAULT 0, Baby_Swing INTEGER NOT NULL DEFAULT 0,
  Dresser INTEGER NOT NULL DEFAULT 0, Jumper INTEGER NOT NULL DEFAULT 0,
  Rocking_Chair INTEGER NOT NULL DEFAULT 0, Laundry_Hamper INTEGER NOT NULL DEFAULT 0,
  Mobiles INTEGER NOT NULL DEFAULT 0, Baby_Monitor INTEGER NOT NULL DEFAULT 0,
  Changing_Table INTEGER NOT NULL DEFAULT 0, Car_Seat INTEGER NOT NULL DEFAULT 0,
  Stroller_Or_Buggy INTEGER NOT NULL DEFAULT 0, Diaper_Bag INTEGER NOT NULL DEFAULT 0,
  High_Chair INTEGER NOT NULL DEFAULT 0, Lamp INTEGER NOT NULL DEFAULT 0,
  Night_Light INTEGER NOT NULL DEFAULT 0, Infant_Pack INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Notes (
  Date TEXT NOT NULL PRIMARY KEY, PersonalNotes TEXT
);
CREATE TABLE Tips (
  Tip TEXT COLLATE NOCASE, TipNotes TEXT
);
CREATE INDEX Tips_Tip ON Tips (Tip);
INSERT INTO Equipment DEFAULT VALUES;
