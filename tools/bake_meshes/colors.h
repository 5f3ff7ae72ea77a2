// The colour families of the game's models: one soft, saturated set per biome and per land, so
// every builder paints from the same pots. Linear 0..1 values, as the vertex colours are read.
#pragma once

#include <cstdint>

#include "tools/bake_meshes/model.h"

namespace meshkit {

inline Rgb Hex(uint32_t rgb) {
    return Rgb(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
               static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f);
}

// A lighter or darker shade of the same colour (f > 1 lightens toward white).
inline Rgb Shade(const Rgb& c, float f) {
    if (f <= 1.0f) return c * f;
    return c + (Rgb(1.0f) - c) * (f - 1.0f);
}

namespace snow {
inline const Rgb kSnow = Hex(0xF3F7FB);
inline const Rgb kSnowShade = Hex(0xD9E6F0);
inline const Rgb kIce = Hex(0xA9DCF0);
inline const Rgb kIceDeep = Hex(0x6CB8DE);
inline const Rgb kIceGlow = Hex(0xFFE79A);
inline const Rgb kPine = Hex(0x2E7462);
inline const Rgb kPineLight = Hex(0x3F9174);
inline const Rgb kWood = Hex(0xB0733F);
inline const Rgb kWoodDark = Hex(0x7C4A2A);
inline const Rgb kRoofRed = Hex(0xC9483F);
inline const Rgb kScarf = Hex(0xE0493F);
inline const Rgb kWool = Hex(0x3C7BC4);
inline const Rgb kCarrot = Hex(0xF28A2E);
inline const Rgb kCoal = Hex(0x3A3B48);
inline const Rgb kStone = Hex(0x8D9AAE);
inline const Rgb kStoneLight = Hex(0xB3BFCF);
inline const Rgb kFur = Hex(0xEDEAE2);
inline const Rgb kAntler = Hex(0xD8C4A0);
inline const Rgb kHorn = Hex(0xA0662E);
inline const Rgb kBrown = Hex(0x8C6A4E);
}  // namespace snow

namespace desert {
inline const Rgb kSand = Hex(0xEBCB8E);
inline const Rgb kSandLight = Hex(0xF4DEAE);
inline const Rgb kSandstone = Hex(0xDDA266);
inline const Rgb kSandstoneDark = Hex(0xC0814D);
inline const Rgb kTerracotta = Hex(0xC9653D);
inline const Rgb kTerracottaLight = Hex(0xE08A5C);
inline const Rgb kAdobe = Hex(0xE2B283);
inline const Rgb kSage = Hex(0x9FB37E);
inline const Rgb kSageDark = Hex(0x71895A);
inline const Rgb kCactus = Hex(0x5E9F5C);
inline const Rgb kCactusDark = Hex(0x467F48);
inline const Rgb kPalm = Hex(0x5FA653);
inline const Rgb kPalmTrunk = Hex(0xA57A4E);
inline const Rgb kTeal = Hex(0x3BA7A2);
inline const Rgb kIndigo = Hex(0x4C5FAC);
inline const Rgb kSaffron = Hex(0xF2B33D);
inline const Rgb kRose = Hex(0xE8667A);
inline const Rgb kBone = Hex(0xF2EAD6);
inline const Rgb kCamel = Hex(0xC99A5F);
inline const Rgb kDark = Hex(0x4A3A33);
inline const Rgb kWater = Hex(0x52B6D8);
}  // namespace desert

namespace forest {
inline const Rgb kLeaf = Hex(0x5EAE4C);
inline const Rgb kLeafLight = Hex(0x86C65A);
inline const Rgb kLeafDark = Hex(0x3E8A45);
inline const Rgb kMoss = Hex(0x7DA24B);
inline const Rgb kBark = Hex(0x7C5436);
inline const Rgb kBarkDark = Hex(0x5A3D28);
inline const Rgb kBirch = Hex(0xEEEBE2);
inline const Rgb kWood = Hex(0xB47D48);
inline const Rgb kWoodLight = Hex(0xCF9A62);
inline const Rgb kRed = Hex(0xE1483E);
inline const Rgb kPink = Hex(0xF08DB4);
inline const Rgb kYellow = Hex(0xF5CF48);
inline const Rgb kPurple = Hex(0x9A6BD0);
inline const Rgb kWhite = Hex(0xF7F4EC);
inline const Rgb kOrange = Hex(0xEE8A3A);
inline const Rgb kStone = Hex(0x9DA3A7);
inline const Rgb kStoneDark = Hex(0x7C8388);
inline const Rgb kStraw = Hex(0xE6C35E);
inline const Rgb kWater = Hex(0x4FAAD6);
inline const Rgb kRoof = Hex(0xB8503A);
inline const Rgb kCream = Hex(0xF3E3C3);
inline const Rgb kBlue = Hex(0x4C7BC0);
}  // namespace forest

namespace lands {
inline const Rgb kGold = Hex(0xF2C14E);
inline const Rgb kGoldDark = Hex(0xC8962E);
// Kings
inline const Rgb kCastle = Hex(0xC3C1B8);
inline const Rgb kCastleDark = Hex(0x9C9A92);
inline const Rgb kRoyalBlue = Hex(0x3F66C2);
inline const Rgb kRoyalRed = Hex(0xCC3F45);
inline const Rgb kPurple = Hex(0x7B52B8);
inline const Rgb kSteel = Hex(0xB9C3CE);
inline const Rgb kSteelDark = Hex(0x7F8A96);
inline const Rgb kOak = Hex(0x9A6A3E);
inline const Rgb kOakDark = Hex(0x6E4A2C);
// Emperors
inline const Rgb kVermilion = Hex(0xD43C2F);
inline const Rgb kLacquer = Hex(0x9E2A24);
inline const Rgb kJade = Hex(0x4FAA8B);
inline const Rgb kTile = Hex(0x3D5567);
inline const Rgb kTileLight = Hex(0x567386);
inline const Rgb kPlaster = Hex(0xEFE6D4);
inline const Rgb kGranite = Hex(0xB9B3A6);
inline const Rgb kClay = Hex(0xB8774C);
inline const Rgb kBronze = Hex(0xB07A3C);
// Pharaohs
inline const Rgb kLimestone = Hex(0xF0DDB0);
inline const Rgb kSandstone = Hex(0xE0B77A);
inline const Rgb kSandstoneDark = Hex(0xC4945A);
inline const Rgb kLapis = Hex(0x2F5EAD);
inline const Rgb kTurquoise = Hex(0x3DB8AE);
inline const Rgb kBasalt = Hex(0x3C3642);
inline const Rgb kBasaltLight = Hex(0x5A5262);
}  // namespace lands

}  // namespace meshkit
