// The configuration store: typed reads against a store written as the asset is, with the
// fallback and its message for every way a read can miss; the value text codec; entries
// updated at run time; the run-time copy made when the services are ready.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/core/log.h"
#include "game/config/config_data.h"
#include "game/config/json_reader.h"
#include "game/services/ads_settings.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace twin::ConfigData;
using engine::LogLevel;

// A store read from asset text, registered for the test.
class Store : public ::testing::Test {
protected:
    // Filled by the loader inside Use. Problems found while loading land here, whereas a failed
    // typed read goes to the log.
    twin::AssetReport report;

    // The text goes through a temporary file that exists only during this call, so Load must have
    // read what it needs before it returns. A failed assert in here ends Use but not the test that
    // called it.
    void Use(const std::string& text) {
        twin_test::TempDir dir("twin-config");
        // Through the real loader, from a file.
        const auto file = dir.Path() / "config_data.json";
        {
            // The inner scope closes the file before Load opens it, since the text may sit in the
            // stream's buffer until then.
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
        std::shared_ptr<ConfigData> data = ConfigData::Load(file.string(), report);
        ASSERT_TRUE(data);
        ConfigData::SetInstance(data);
        authored = data;
    }
    std::shared_ptr<ConfigData> authored;  // what the asset would keep alive
    // The instance is global, and some tests begin by checking how things behave without a store.
    // Clearing it here keeps one test's entries out of the next.
    void TearDown() override { ConfigData::SetInstance(nullptr); }
};

// The entries are chosen to hit different outcomes, and their positions matter: the loader's
// problems are checked by index, 4 for the comma, 5 for the number past 32 bits and 10 for the
// unknown type. Inserting an entry earlier shifts those, and the key count of 11 changes too. The
// value of "big" is 2^53 + 1, which a double cannot hold, so reading it by way of one would end in
// 992.
const char* kEntries = R"({"serializableData": [
  {"id": "adsCooldown", "tipoStringificado": "int32_t", "dataJson": "12"},
  {"id": "bannerGameMinTime", "tipoStringificado": "float", "dataJson": "12.5"},
  {"id": "bannerBackgroundColor", "tipoStringificado": "std::string", "dataJson": " #00FF00 "},
  {"id": "bannerInGame", "tipoStringificado": "bool", "dataJson": " fAlSe "},
  {"id": "broken", "tipoStringificado": "float", "dataJson": "1,5"},
  {"id": "huge", "tipoStringificado": "int32_t", "dataJson": "2147483648"},
  {"id": "raw", "dataJson": "anything"},
  {"id": "offsets", "tipoStringificado": "std::vector<int32_t>", "dataJson": "[1, -2, 3]"},
  {"id": "anchor", "tipoStringificado": "glm::vec3", "dataJson": "{\"x\": 1, \"y\": 2.5, \"z\": -3}"},
  {"id": "big", "tipoStringificado": "int64_t", "dataJson": "9007199254740993"},
  {"id": "strange", "tipoStringificado": "Quaternion", "dataJson": "[]"}
]})";

// Runs a table of reads against one store, then looks at what the loader had already reported
// about the same entries.
TEST_F(Store, TypedReadsAnswerTheStoredValueOrTheDefaultAndSayWhy) {
    Use(kEntries);
    struct Case {
        const char* what;
        // Turning each result into text lets values of different types share one table. Floats go
        // through std::to_string on both sides, so 12.5 is compared as "12.500000".
        std::function<std::string()> read;  // the value read, as text
        std::string expected;
        std::vector<std::string> messages;  // error lines, in order; none for a clean read
    };
    const Case cases[] = {
        {"present float",
         [] { return std::to_string(ConfigData::Get<float>("bannerGameMinTime", 30.0f)); },
         std::to_string(12.5f),
         {}},
        {"present string, kept exactly",
         [] { return ConfigData::Get<std::string>("bannerBackgroundColor", "#FFFFFF"); },
         " #00FF00 ",
         {}},
        {"bool in any case and white space",
         [] { return std::string(ConfigData::Get<bool>("bannerInGame", true) ? "T" : "F"); },
         "F",
         {}},
        {"present array",
         [] {
             std::string s;
             for (int v : ConfigData::Get<std::vector<int32_t>>("offsets", {}))
                 s += std::to_string(v) + ";";
             return s;
         },
         "1;-2;3;",
         {}},
        {"present vector",
         [] {
             glm::vec3 v = ConfigData::Get<glm::vec3>("anchor", glm::vec3(0));
             return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
         },
         std::to_string(1.0f) + " " + std::to_string(2.5f) + " " + std::to_string(-3.0f),
         {}},
        {"64-bit beyond a double's integers",
         [] { return std::to_string(ConfigData::Get<int64_t>("big", 0)); },
         "9007199254740993",
         {}},
        {"missing",
         [] { return std::to_string(ConfigData::Get<float>("nothere", 30.0f)); },
         std::to_string(30.0f),
         {"Se esta pidiendo una key inexistente (nothere), se va a dar el fallbackValue (30)"}},
        {"stored as another type: no widening",
         [] { return std::to_string(ConfigData::Get<float>("adsCooldown", 30.0f)); },
         std::to_string(30.0f),
         {"Se esta pidiendo una key que existe (adsCooldown), pero el tipo no coincide\n"
          "tipo deseado:float, tipo del guardado:int32_t\nSe va a dar el fallbackValue (30)"}},
        {"untyped entry",
         [] { return ConfigData::Get<std::string>("raw", "x"); },
         "x",
         {"Se esta pidiendo una key que existe (raw), pero el tipo no coincide\n"
          "tipo deseado:std::string, tipo del guardado:none\nSe va a dar el fallbackValue (x)"}},
        {"malformed: a comma is no decimal point",
         [] { return std::to_string(ConfigData::Get<float>("broken", 2.0f)); },
         std::to_string(2.0f),
         {"Se encontro el objeto cargado, pero hubo un error al castearlo al dato deseado\n"
          "tipo deseado:float, tipo de objeto guardado:float",
          "Exception:\nnot a number: \"1,5\""}},
        {"malformed: past 32 bits",
         [] { return std::to_string(ConfigData::Get<int32_t>("huge", 7)); },
         "7",
         {"Se encontro el objeto cargado, pero hubo un error al castearlo al dato deseado\n"
          "tipo deseado:int32_t, tipo de objeto guardado:int32_t",
          "Exception:\nout of range: \"2147483648\""}},
        {"unknown type name",
         [] { return std::to_string(ConfigData::Get<float>("strange", 1.0f)); },
         std::to_string(1.0f),
         {"Se esta pidiendo una key que existe (strange), pero el tipo no coincide\n"
          "tipo deseado:float, tipo del guardado:Quaternion\nSe va a dar el fallbackValue (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, made before the read, so a case sees only its own messages.
        // An empty expected list therefore also proves that the read logged no error.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        std::vector<std::string> errors;
        for (const auto& r : log.Records()) {
            if (r.level == LogLevel::Error) errors.push_back(r.text);
        }
        EXPECT_EQ(errors, c.messages);
    }
    // The loader named the file and the field of each bad entry.
    std::vector<std::string> warnings;
    // These come from loading, not from the reads above. A value that does not decode is reported
    // but its entry stays in the store, which is why the later read says the key exists and then
    // fails on the cast.
    for (const auto& p : report.Problems())
        warnings.push_back(p.path + ": " + p.problem);
    // An assert, because the lines below index the list and would run past its end if it were
    // shorter.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("$.serializableData[4].dataJson: not a number"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("$.serializableData[5].dataJson: out of range"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[2].find("$.serializableData[10].tipoStringificado: unknown type"),
              std::string::npos)
        << warnings[2];
    // The temporary folder's name varies, so only the last 16 characters, the length of
    // "config_data.json", are compared.
    EXPECT_EQ(report.Problems()[0].file.substr(report.Problems()[0].file.size() - 16),
              "config_data.json");
}

// One variable is created before any store exists and read again after one is registered. The
// changed answer shows that the value is looked up on each access and not kept from the first.
TEST_F(Store, VariablesReadTheStoreOnEveryAccessUnlessTheyMayNot) {
    engine::LogCapture log;
    // No store: the default, silently.
    auto minTime = ConfigVar<>::Create<ConfigFloat>("bannerGameMinTime", 30.0);
    EXPECT_EQ(minTime.Valor(), 30.0f);
    EXPECT_TRUE(log.Records().empty());

    Use(kEntries);
    EXPECT_EQ(static_cast<float>(minTime), 12.5f);
    EXPECT_EQ(minTime.ToString(), "12.5");
    // Serialized gives the variable's own default, 30, while ToString above gives the value
    // currently read, 12.5.
    EXPECT_EQ(minTime.Serialized(), "30");

    auto off = ConfigVar<>::Create<ConfigFloat>("bannerGameMinTime", 30.0f);
    // With synchronize off, the stored 12.5 is passed over and the default comes back, without a
    // message.
    off.synchronize = false;
    auto noId = ConfigVar<>::Create<ConfigFloat>("", 4.0f);
    log.Clear();
    EXPECT_EQ(off.Valor(), 30.0f);
    EXPECT_EQ(noId.Valor(), 4.0f);
    EXPECT_TRUE(log.Records().empty());

    // A key given at run time takes effect on the next read, so the answer changes from the
    // default 4 to the stored 12.5, and the flag records where the key came from.
    noId.SetGeneratedKey("bannerGameMinTime");
    EXPECT_TRUE(noId.usingDynamicKey);
    EXPECT_EQ(noId.Valor(), 12.5f);

    ConfigEngineAsset ref = ConfigVar<>::Create<ConfigEngineAsset>("nothere", EngineAssetRef{});
    log.Clear();
    // A reference with no stored entry and an empty default still converts to text.
    EXPECT_EQ(ref.ToString(), "null");
}

// Reads the same record first without a store, to pin down the built-in defaults, and then with
// one.
TEST_F(Store, TheAdsRecordReadsItsIdsWithTheirDefaults) {
    twin::AdsSettings defaults;
    EXPECT_FLOAT_EQ(defaults.BannerMaxAspect(), 1.6666666f);
    EXPECT_EQ(defaults.BannerBackgroundColor(), "#FFFFFF");
    EXPECT_EQ(defaults.AdsFirstCooldown(), 240.0f);
    Use(kEntries);
    twin::AdsSettings ads;
    EXPECT_EQ(ads.BannerGameMinTime(), 12.5f);
    EXPECT_FALSE(ads.BannerInGame());
    // The surrounding spaces are part of the stored string and reach the caller; text is not
    // trimmed the way the bool entry is.
    EXPECT_EQ(ads.BannerBackgroundColor(), " #00FF00 ");
    engine::LogCapture log;
    EXPECT_EQ(ads.AdsCooldown(), 30.0f);  // stored as an integer: the default
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tipo deseado:float, tipo del guardado:int32_t"));
}

// Loads the real asset instead of going through Use. Some expected values, such as the cooldown of
// 30, equal the built-in defaults, so the values alone would not show that the store answered. The
// empty log does, because a missing key or a wrong type writes an error.
TEST_F(Store, TheShippedStoreAnswersEveryAdsSettingWithoutAWord) {
    twin::AssetReport shipped;
    std::shared_ptr<ConfigData> data = ConfigData::Load(kConfigDataFile, shipped);
    ASSERT_TRUE(data);
    EXPECT_TRUE(shipped.Problems().empty());
    ConfigData::SetInstance(data);
    engine::LogCapture log;
    twin::AdsSettings ads;
    EXPECT_TRUE(ads.BannerInGame());
    EXPECT_EQ(ads.BannerGameMinTime(), 30.0f);
    // Compared with a small tolerance, since 5/3 has no exact decimal or binary form.
    EXPECT_FLOAT_EQ(ads.BannerMaxAspect(), 5.0f / 3.0f);
    EXPECT_EQ(ads.AdsCooldown(), 30.0f);
    EXPECT_EQ(ads.BannerBackgroundColor(), "#FFFFFF");
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(Store, KeysListTheLookupAndKeysByTypeOnlyExactTypes) {
    // Without a store there is no list at all, which differs from a list with nothing in it.
    EXPECT_FALSE(ConfigData::Keys());
    Use(kEntries);
    ASSERT_TRUE(ConfigData::Keys());
    // All 11 entries count, including the untyped one and those whose value or type the loader
    // complained about.
    EXPECT_EQ(ConfigData::Keys()->size(), 11u);
    // Listed by declared type, in the order of the asset. "huge" is included although its value
    // does not decode, and "big" is left out because a 64-bit integer is a type of its own.
    EXPECT_EQ(*ConfigData::KeysByType(Tipo::Int),
              (std::vector<std::string>{"adsCooldown", "huge"}));
    // A type that no entry has gives no list rather than an empty one, so callers test the result
    // before dereferencing it.
    EXPECT_FALSE(ConfigData::KeysByType(Tipo::DoubleArray));
    EXPECT_TRUE(ConfigData::Contains("raw"));
    EXPECT_TRUE(ConfigData::TypeMatches("adsCooldown", Tipo::Int));
    EXPECT_FALSE(ConfigData::TypeMatches("adsCooldown", Tipo::Float));
    // A missing key simply does not match; it is not an error to ask.
    EXPECT_FALSE(ConfigData::TypeMatches("nothere", Tipo::Int));
}

TEST(ValueText, IsCultureNeutralAndReadsBack) {
    // A decimal comma locale must not change a thing.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the pointer returned by setlocale may be overwritten by the next call, and
    // the name is needed at the end to put the locale back.
    const std::string saved = before ? before : "C";
    // German uses a decimal comma, so number formatting that followed the locale would write 0,5.
    // Where this locale is not installed the call changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ConfigData::SerializeObject(Value(0.5f)), "0.5");
    EXPECT_EQ(ConfigData::SerializeObject(Value(true)), "True");
    EXPECT_EQ(ConfigData::SerializeObject(Value(false)), "False");
    // The alternative is named outright, so the literal cannot be taken for one of the variant's
    // other arithmetic types.
    EXPECT_EQ(ConfigData::SerializeObject(Value(std::in_place_type<int32_t>, -12)), "-12");
    // Inside an object a whole number keeps its ".0". A float on its own does not: the entry test
    // below reads 2.0 back as "2".
    EXPECT_EQ(ConfigData::SerializeObject(Value(glm::vec2(1.5f, -2.0f))), R"({"x":1.5,"y":-2.0})");
    EXPECT_EQ(ConfigData::SerializeObject(Value(std::vector<std::string>{"a", "b"})),
              R"(["a","b"])");
    auto back = ConfigData::DeserializeObject("0.5", Tipo::Float);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<float>(*back), 0.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());

    struct Bad {
        const char* text;
        Tipo type;
    };
    // Numbers must fill the text exactly, so a plus sign or a leading space is refused. 1e40 is
    // past the largest float, about 3.4e38. One fractional element spoils an integer array, and
    // "[1" is never closed.
    for (const Bad& b :
         {Bad{"+5", Tipo::Int}, Bad{" 5", Tipo::Int}, Bad{"", Tipo::Float}, Bad{"nan", Tipo::Float},
          Bad{"1e40", Tipo::Float}, Bad{"yes", Tipo::Bool}, Bad{"[1, 2.5]", Tipo::IntArray},
          Bad{"{\"x\": \"a\"}", Tipo::Vector2}, Bad{"1.5", Tipo::Long}, Bad{"[1", Tipo::FloatArray},
          Bad{"{}", Tipo::EngineAsset}}) {
        SCOPED_TRACE(b.text);
        std::string error;
        // A refusal has to do both: return no value and explain itself in the error text.
        EXPECT_FALSE(ConfigData::DeserializeObject(b.text, b.type, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Follows one typed entry through failed and successful updates, then an untyped one. The order
// matters because later checks rely on the failures having changed nothing.
TEST(Entries, UpdateDataKeepsTheOldValueWhenTheTextDoesNotDecode) {
    ConfigData::DataTipada e("speed", Tipo::Float, Value(2.0f));
    EXPECT_EQ(e.DataJson(), "2");
    EXPECT_EQ(e.TipoStringificado(), "float");
    {
        engine::LogCapture log;
        EXPECT_FALSE(e.UpdateData("fast"));
        // Two messages: what was expected along with the text given, and the decoder's own reason.
        EXPECT_EQ(log.Records().size(), 2u);
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "The data provided failed to be deserialized, expected type = "
                                 "float, provided json =\nfast"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception -> not a number"));
    }
    {
        engine::LogCapture log;
        EXPECT_FALSE(e.UpdateData("fast", Tipo::Int));
        // Asking for a different type adds a third message that names the old and the intended
        // type.
        EXPECT_EQ(log.Records().size(), 3u);
        EXPECT_TRUE(log.Contains("OldType = float, IntendedNewType = int32_t"));
    }
    // After both failures the entry still holds a float of 2, so the type is not switched ahead of
    // a successful decode.
    EXPECT_EQ(e.tipo, Tipo::Float);
    EXPECT_EQ(std::get<float>(e.data), 2.0f);
    // A successful update may change the type together with the value, so from here on the variant
    // holds an int32_t and std::get<float> would throw.
    EXPECT_TRUE(e.UpdateData("7", Tipo::Int));
    EXPECT_EQ(std::get<int32_t>(e.data), 7);

    engine::LogCapture log;
    // Raw text can be replaced only in an entry without a type. A typed one refuses, so its text
    // cannot drift away from its decoded value.
    EXPECT_FALSE(e.ReplaceJsonData("x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "You cant use this function on data that has a type specified"));
    ConfigData::DataTipada raw("raw", "old");
    EXPECT_TRUE(raw.ReplaceJsonData("new"));
    EXPECT_EQ(raw.DataJson(), "new");
}

// Invokes the event three times: with no store, with a store but no handler left, and with a
// handler registered again.
TEST_F(Store, TheServicesReadyEventSwapsInARunTimeCopyOnce) {
    engine::Event<> ready;
    ConfigData::ListenForServices(ready);
    {
        engine::LogCapture log;
        ready.Invoke();
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "instance should be assigned by now (ConfigData)"));
    }
    Use(kEntries);
    ready.Invoke();  // the handler went with the first event
    // The first event used up the handler even though it found nothing to copy, so the second
    // leaves the authored object in place.
    EXPECT_EQ(ConfigData::Instance(), authored.get());
    ConfigData::ListenForServices(ready);
    ready.Invoke();
    // The instance is now a different object, and the flags below show that the role moved to the
    // copy. The final read confirms that the entries came along.
    ASSERT_NE(ConfigData::Instance(), authored.get());
    EXPECT_TRUE(ConfigData::Instance()->IsInstance());
    EXPECT_FALSE(authored->IsInstance());
    EXPECT_EQ(ConfigData::Get<float>("bannerGameMinTime", 0.0f), 12.5f);
}

}  // namespace
