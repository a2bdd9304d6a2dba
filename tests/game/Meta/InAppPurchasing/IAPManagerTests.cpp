/*
 * Tests the shop's pack catalogue and the granting of packs against a real save file. The fixture
 * writes three packs, loads the content and records the economy notifications in one event list,
 * so tests can check the order of rewards, callback and save. Results are read twice over: from
 * the live economy record and from the file on disk.
 */
#include "Meta/Economy/EconomyID.h"
#include "Meta/InAppPurchasing/IAPManager.h"
#include "Meta/Savables/EconomyData.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

namespace Mirefold::Kavo2::Meta {
namespace {

using Savables::EconomyData;
using Strings = std::vector<std::string>;

class IAPManagerTest : public Testing::MetaTest {
protected:
    // The pack files must be written before Load(). Balance changes are recorded for gems alone,
    // while granted rewards are recorded for all currencies, which is why a gold reward shows up
    // as one event and a gem reward as two.
    IAPManagerTest() {
        const std::string folder = IAPManager::CatalogueFolder;
        content.Write(folder + "/GemPackSmall", R"({"$type": "IapItemSettings", "shopCategory": "GemPacks",
            "rewards": [{"id": "CURRENCY_GEM", "amount": 100}]})");
        content.Write(folder + "/GemPackLarge", R"({"$type": "IapItemSettings", "shopCategory": "GemPacks",
            "shopLabel": "Best", "rewards": [{"id": "CURRENCY_GEM", "amount": 1000}]})");
        content.Write(folder + "/StarterPack", R"({"$type": "IapItemSettings", "shopCategory": "Packs",
            "rewards": [{"id": "CURRENCY_GEM", "amount": 300}, {"id": "CURRENCY_GOLD", "amount": 3000},
                        {"id": "SPECIAL_NOAD", "amount": 1}]})");
        Load();
        Record<std::string, double>("CURRENCY_GEMOnEconomy_BalanceGained");
        Record<Structs::RewardPtr>("OnEconomy_RewardsGained");
    }
    EconomyData& Economy() { return *SaveLoadManager::GetSavable<EconomyData>(); }
    // Reads the file rather than the live record, to prove that a balance was really saved. A save
    // holding the economy record must already exist; just a missing balance falls back to 0.
    double StoredBalance(const std::string& id) {
        const auto save = nlohmann::json::parse(Testing::ReadText(SaveFile()));
        return save["v1_Mirefold.Kavo2.Meta.Savables.EconomyData"]["_balanceDictionary"].value(id, 0.0);
    }
};

TEST_F(IAPManagerTest, TheCatalogueListsEachCategoryInLoadOrderAndAnEmptyCategoryHasNoList) {
    IAPManager shop;
    const auto* gems = shop.GetSettings(Enums::ShopCategory::GemPacks);
    ASSERT_NE(gems, nullptr);
    ASSERT_EQ(gems->size(), 2u);
    EXPECT_EQ((*gems)[0].get(), shop.FindPack("GemPackLarge")) << "by path: Large before Small";
    EXPECT_EQ((*gems)[1].get(), shop.FindPack("GemPackSmall"));
    EXPECT_EQ(shop.GetSettings(Enums::ShopCategory::GoldPacks), nullptr);
    EXPECT_EQ(shop.GetPackNames(), (Strings{"GemPackLarge", "GemPackSmall", "StarterPack"}));
}

TEST_F(IAPManagerTest, ASecondPackOfTheSameNameIsLoggedAndTheFirstStays) {
    // A pack's name is the last part of its path, so this one clashes with GemPackSmall in spite
    // of its folder. It sorts after the original, and its different category would reveal it if it
    // were listed.
    content.Write(std::string(IAPManager::CatalogueFolder) + "/Old/GemPackSmall",
                  R"({"$type": "IapItemSettings", "shopCategory": "GoldPacks", "rewards": []})");
    Engine::LogCapture log;
    IAPManager shop;
    EXPECT_EQ(log.GetErrors().size(), 1u);
    EXPECT_EQ(shop.GetSettings(Enums::ShopCategory::GemPacks)->size(), 2u);
    EXPECT_EQ(shop.GetSettings(Enums::ShopCategory::GoldPacks), nullptr);
}

TEST_F(IAPManagerTest, APackGrantsItsRewardsInOrderThenRunsTheCallbackThenSaves) {
    IAPManager shop;
    // Drops whatever was recorded before the purchase, so that the list compared below holds this
    // purchase's events alone.
    events.clear();
    shop.OnPurchaseClicked("StarterPack", [this] {
        events.push_back("callback");
        // No save file exists until the first save, so its absence here fixes the order: the
        // rewards are granted, the callback runs, and then the file is written.
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "the save comes after the callback";
    });
    EXPECT_EQ(events, (Strings{"CURRENCY_GEMOnEconomy_BalanceGained(CURRENCY_GEM, 300)",
                               "OnEconomy_RewardsGained(Reward CURRENCY_GEM 300)",
                               "OnEconomy_RewardsGained(Reward CURRENCY_GOLD 3000)",
                               "OnEconomy_RewardsGained(Reward SPECIAL_NOAD 1)", "callback"}));
    EXPECT_EQ(StoredBalance("CURRENCY_GOLD"), 3000);
    EXPECT_FALSE(Economy().IsDirty());
    EXPECT_EQ(shop.GetCurrentId(), "StarterPack");
}

TEST_F(IAPManagerTest, AnUnknownPackDoesNothingAndItsCallbackDoesNotRun) {
    IAPManager shop;
    events.clear();
    bool ran = false;
    // An unknown name must leave no trace at all: no callback, no event, no save file.
    shop.OnPurchaseClicked("NoSuchPack", [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_FALSE(shop.TryPurchase("NoSuchPack"));
}

TEST_F(IAPManagerTest, AOneTimeBundleIsGrantedOnceAndThenOwned) {
    IAPManager shop;
    EXPECT_TRUE(shop.IsOneTimePack("StarterPack"));
    EXPECT_TRUE(shop.TryPurchase("StarterPack"));
    // Owning a one-time pack is kept as a balance of 1 under the pack's own name. The file holds
    // that name in upper case, so the case of an ID does not matter to the lookup.
    EXPECT_EQ(Economy().GetBalance("StarterPack"), 1);
    EXPECT_EQ(StoredBalance("STARTERPACK"), 1) << "ownership is saved with the pack";
    EXPECT_FALSE(shop.CanPurchase("StarterPack"));

    EXPECT_FALSE(shop.TryPurchase("StarterPack"));
    bool ran = false;
    shop.OnPurchaseClicked("StarterPack", [&] { ran = true; });  // a second press before the shop refreshed
    EXPECT_FALSE(ran);
    // The pack holds 300 gems. One grant leaves 300, and a repeat through either refused call
    // would have made it 600.
    EXPECT_EQ(Economy().GetBalance("CURRENCY_GEM"), 300);
}

TEST_F(IAPManagerTest, OtherPacksCanBeTakenAgainAndAgain) {
    IAPManager shop;
    EXPECT_TRUE(shop.TryPurchase("GemPackSmall"));
    EXPECT_TRUE(shop.TryPurchase("GemPackSmall"));
    EXPECT_EQ(Economy().GetBalance("CURRENCY_GEM"), 200);
    // Repeatable packs leave no ownership balance behind, so nothing blocks the next purchase.
    EXPECT_EQ(Economy().GetBalance("GemPackSmall"), 0);
}

TEST_F(IAPManagerTest, TheAdvertFreePackMakesEnergyFree) {
    IAPManager shop;
    shop.TryPurchase("StarterPack");
    const double energy = Economy().GetBalance(EconomyID::Currency::Energy);
    // Asks for 100 more than the balance holds. The spending succeeds and takes nothing, because
    // the starter pack granted SPECIAL_NOAD.
    EXPECT_TRUE(Economy().TrySpend(EconomyID::Currency::Energy, energy + 100, true));
    EXPECT_EQ(Economy().GetBalance(EconomyID::Currency::Energy), energy);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
