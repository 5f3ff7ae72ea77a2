// The colour families of the game's models: one soft, saturated set per biome and per land, so
// every builder paints from the same pots. Linear 0..1 values, as the vertex colours are read.
#pragma once

#include <cstdint>

#include "tools/bake_meshes/model.h"

namespace meshkit {

// Reads 0xRRGGBB and divides each byte by 255 with no gamma curve: 0xF28A2E is 242, 138, 46 and
// becomes about 0.95, 0.54, 0.18. Bits above the low 24 are dropped.
inline Rgb Hex(uint32_t rgb) {
    return Rgb(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
               static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f);
}

// A lighter or darker shade of the same colour (f > 1 lightens toward white).
inline Rgb Shade(const Rgb& c, float f) {
    // Scales toward black and keeps the ratio between channels; 0 gives black and 1 the colour
    // unchanged.
    if (f <= 1.0f) return c * f;
    // Moves each channel the fraction f - 1 of its way to white: at f = 1.25 a channel of 0.4
    // becomes 0.4 + 0.6 * 0.25 = 0.55. Keep f at 2 or below, as 2 is already white and more
    // overshoots 1.
    return c + (Rgb(1.0f) - c) * (f - 1.0f);
}

namespace snow {
inline const Rgb kSnow = Hex(0xF3F7FB);
// Not a plain Shade of kSnow: red falls to 0.89 of it but blue only to 0.96, so the shadow turns
// cooler as well as darker.
inline const Rgb kSnowShade = Hex(0xD9E6F0);
inline const Rgb kIce = Hex(0xA9DCF0);
inline const Rgb kIceDeep = Hex(0x6CB8DE);
// A warm yellow, so it stands out against the two blue ices above.
inline const Rgb kIceGlow = Hex(0xFFE79A);
inline const Rgb kPine = Hex(0x2E7462);
inline const Rgb kPineLight = Hex(0x3F9174);
inline const Rgb kWood = Hex(0xB0733F);
// FirTiers in details.cpp writes this same value as a literal for its trunk, so a change here
// leaves the firs as they were.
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
// Deep and saturated, so props read against the pale sand they stand on.
inline const Rgb kSand = Hex(0xEBCB8E);
inline const Rgb kSandLight = Hex(0xF4DEAE);
inline const Rgb kSandstone = Hex(0xD39155);
// Green and blue fall further from kSandstone than red does (about 0.70 and 0.68 against 0.80), so
// the dark stone is also redder.
inline const Rgb kSandstoneDark = Hex(0xA9653A);
inline const Rgb kTerracotta = Hex(0xB9482A);
inline const Rgb kTerracottaLight = Hex(0xD9683F);
inline const Rgb kAdobe = Hex(0xD69A66);
inline const Rgb kSage = Hex(0x7FA05A);
inline const Rgb kSageDark = Hex(0x557A40);
inline const Rgb kCactus = Hex(0x3E8C4C);
inline const Rgb kCactusDark = Hex(0x2C6C3B);
inline const Rgb kCactusYoung = Hex(0x8CC43E);
inline const Rgb kPalm = Hex(0x3F9A48);
inline const Rgb kPalmTrunk = Hex(0x8E5E36);
inline const Rgb kTeal = Hex(0x1C8C8A);
inline const Rgb kIndigo = Hex(0x2B43A6);
inline const Rgb kSaffron = Hex(0xF2A61E);
inline const Rgb kRose = Hex(0xE0405C);
inline const Rgb kCrimson = Hex(0xB22A3A);
inline const Rgb kOrange = Hex(0xEE7A22);
inline const Rgb kBone = Hex(0xF2EAD6);
inline const Rgb kCamel = Hex(0xB27A45);
inline const Rgb kDark = Hex(0x3E2E2A);
inline const Rgb kNight = Hex(0x2A2740);
inline const Rgb kWater = Hex(0x2F9ED0);
}  // namespace desert

namespace forest {
inline const Rgb kLeaf = Hex(0x5EAE4C);
inline const Rgb kLeafLight = Hex(0x86C65A);
inline const Rgb kLeafDark = Hex(0x3E8A45);
inline const Rgb kMoss = Hex(0x7DA24B);
inline const Rgb kBark = Hex(0x7C5436);
inline const Rgb kBarkDark = Hex(0x5A3D28);
inline const Rgb kBirch = Hex(0xEEEBE2);
// kWood, kStone, kOrange and kWater each exist in another namespace here with another value.
// Qualify them: pulling both namespaces into one scope makes the bare name ambiguous.
inline const Rgb kWood = Hex(0xB47D48);
inline const Rgb kWoodLight = Hex(0xCF9A62);
inline const Rgb kRed = Hex(0xE1483E);
inline const Rgb kPink = Hex(0xF08DB4);
inline const Rgb kYellow = Hex(0xF5CF48);
inline const Rgb kPurple = Hex(0x9A6BD0);
// Slightly cream, with channels of about 0.97, 0.96 and 0.93, so Shade still has room to lighten
// it.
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
// Each channel is a little above that of desert::kSandstone, so the two are not interchangeable.
inline const Rgb kSandstone = Hex(0xD9A462);
inline const Rgb kSandstoneDark = Hex(0xB07A40);
inline const Rgb kLapis = Hex(0x2450A8);
inline const Rgb kTurquoise = Hex(0x24A89E);
inline const Rgb kBasalt = Hex(0x3C3642);
inline const Rgb kBasaltLight = Hex(0x5A5262);
inline const Rgb kOchre = Hex(0xB8472E);
// Shared by the lands' accents
inline const Rgb kBlossom = Hex(0xF08DB4);
}  // namespace lands

}  // namespace meshkit
