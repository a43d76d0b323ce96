#pragma once
#include "wishlist/wishlistpage.h"

namespace nurvane {

// One piece of equipment: its box, its caption and the Equipment column it
// is kept in, and its place in the two-column grid (row 1 at the top).
struct EquipmentPiece {
    QCheckBox *WishListPage::*box;
    const char *name;
    const char *caption;
    const char *column;
    bool right;
    int row;
};

// In the order loading and saving visit the columns.
inline const EquipmentPiece EquipmentPieces[] = {
    {&WishListPage::t5BassinetChk, "t5BassinetChk", "Bassinet", "Bassinet", true, 1},
    {&WishListPage::t5CradleChk, "t5CradleChk", "Cradle", "Cradle", false, 7},
    {&WishListPage::t5CribChk, "t5CribChk", "Crib", "Crib", false, 4},
    {&WishListPage::t5MatressChk, "t5MatressChk", "Crib Mattress", "Crib_Mattress", false, 5},
    {&WishListPage::t5PlayPenChk, "t5PlayPenChk", "Play Pen", "Playpen", false, 3},
    {&WishListPage::t5SwingChk, "t5SwingChk", "Baby Swing", "Baby_Swing", true, 4},
    {&WishListPage::t5DresserChk, "t5DresserChk", "Dresser", "Dresser", false, 2},
    {&WishListPage::t5JumperChk, "t5JumperChk", "Jumper", "Jumper", false, 8},
    {&WishListPage::t5ChairChk, "t5ChairChk", "Rocking Chair", "Rocking_Chair", false, 1},
    {&WishListPage::t5HamperChk, "t5HamperChk", "Hamper", "Laundry_Hamper", true, 2},
    {&WishListPage::t5MobilesChk, "t5MobilesChk", "Mobile", "Mobiles", true, 3},
    {&WishListPage::t5MonitorChk, "t5MonitorChk", "Baby Monitor", "Baby_Monitor", false, 6},
    {&WishListPage::t5ChangingTableChk, "t5ChangingTableChk", "Changing Table", "Changing_Table", true, 5},
    {&WishListPage::t5CarSeatChk, "t5CarSeatChk", "Car Seat", "Car_Seat", true, 6},
    {&WishListPage::t5StrollerChk, "t5StrollerChk", "Stroller", "Stroller_Or_Buggy", true, 7},
    {&WishListPage::t5DiaperBagChk, "t5DiaperBagChk", "Diaper Bag", "Diaper_Bag", true, 8},
    {&WishListPage::t5highchairChk, "t5highchairChk", "High Chair", "High_Chair", false, 9},
    {&WishListPage::t5LampChk, "t5LampChk", "Nursery Lamp", "Lamp", true, 9},
    {&WishListPage::t5nightlightChk, "t5nightlightChk", "Night Light", "Night_Light", false, 10},
    {&WishListPage::t5backpackChk, "t5backpackChk", "Infant Pack", "Infant_Pack", true, 10},
};

// The printed equipment list: its own labels, alphabetical.
struct PrintedPiece {
    const char *label;
    QCheckBox *WishListPage::*box;
};

inline const PrintedPiece PrintedEquipment[] = {
    {"Baby Monitor", &WishListPage::t5MonitorChk},
    {"Baby Swing", &WishListPage::t5SwingChk},
    {"Bassinet", &WishListPage::t5BassinetChk},
    {"Car Seat", &WishListPage::t5CarSeatChk},
    {"Changing Table", &WishListPage::t5ChangingTableChk},
    {"Cradle", &WishListPage::t5CradleChk},
    {"Crib", &WishListPage::t5CribChk},
    {"Crib Mattress", &WishListPage::t5MatressChk},
    {"Diaper Bag", &WishListPage::t5DiaperBagChk},
    {"Dresser", &WishListPage::t5DresserChk},
    {"High chair", &WishListPage::t5highchairChk},
    {"Infant Pack", &WishListPage::t5backpackChk},
    {"Jumper", &WishListPage::t5JumperChk},
    {"Lamp", &WishListPage::t5LampChk},
    {"Laundry Hamper", &WishListPage::t5HamperChk},
    {"Mobile", &WishListPage::t5MobilesChk},
    {"Night Light", &WishListPage::t5nightlightChk},
    {"Play Pen", &WishListPage::t5PlayPenChk},
    {"Rocking Chair", &WishListPage::t5ChairChk},
    {"Stroller", &WishListPage::t5StrollerChk},
};

} // namespace nurvane
