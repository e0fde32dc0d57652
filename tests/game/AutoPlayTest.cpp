/*
 * Lets the autoplay command play the game and compares the choices it logs with what the game
 * stored and shows. picks reads the log into a map and scenes lists the scenes entered; the two
 * looping tests clear the events first, so both cover one round. Fixed seeds make the random
 * choices the same on every run. The rounds start at the main menu with a named car, there with a
 * random car, and in the middle of a scene.
 */
#include <map>
#include <string>
#include <vector>

#include "CarPicks.h"
#include "ColorScene.h"
#include "GameTest.h"
#include "SelectionScene.h"
#include "engine/base/Random.h"

namespace {

using gbtest::GameTest;

class AutoPlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        saved_ = {CarPicks::of(1), CarPicks::of(2), CarPicks::of(3), CarPicks::of(4)};
        launch();
    }

    // What the player said it picked: "tyres" -> 4, ...
    std::map<std::string, int> picks() const {
        std::map<std::string, int> out;
        const std::string prefix = "autoplay: ";
        for (const std::string& l : logLines()) {
            // With a start position of 0, rfind matches at the very beginning of the line only, so
            // it works as a prefix test.
            if (l.rfind(prefix, 0) != 0) continue;
            // Splits at the last space, because a name may hold one itself: "autoplay: back bumper
            // 7" gives "back bumper" and 7.
            const std::size_t space = l.rfind(' ');
            // A name logged twice keeps its latest value.
            out[l.substr(prefix.size(), space - prefix.size())] = std::stoi(l.substr(space + 1));
        }
        return out;
    }
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        for (const gb::Json& e : eventsOf("scene")) out.push_back(e.find("name")->asString());
        return out;
    }
    // A node that is not found gives an empty string, so the comparison fails with a message
    // instead of a crash.
    std::string texture(const char* node) {
        const gb::Node* n = gb::Driver::findNode(node);
        return n ? n->texturePath() : std::string();
    }

    std::vector<CarPicks> saved_;
};

TEST_F(AutoPlayTest, EveryCarPlaysFromTheMainMenuToTheFinaleAndHome) {
    const char* assembly[] = {"", "CarAssemblingScene", "Car2AssemblingScene", "Car3AssemblingScene",
                              "Car4AssemblingScene"};
    for (int car = 1; car <= 4; ++car) {
        SCOPED_TRACE(car);
        events.clear();
        // Each car gets a seed of its own, 101 to 104, and so its own run of choices.
        gb::Random::seed(100 + std::uint64_t(car));
        // Stops at the finale, so that its pictures can be checked before the second autoplay
        // below goes home.
        ASSERT_EQ(run("goto MainScene\nautoplay " + std::to_string(car) + " until EndScene\nframes 60\n"), "");
        const std::map<std::string, int> p = picks();
        // The car, four tray picks, the colour and the sticker.
        ASSERT_EQ(p.size(), 7u);
        EXPECT_EQ(p.at("car"), car);
        EXPECT_EQ(SelectionScene::carSelected, car);
        const CarPicks fitted = CarPicks::of(car);
        EXPECT_EQ(fitted.tyres, p.at("tyres"));
        EXPECT_EQ(fitted.backBumper, p.at("back bumper"));
        EXPECT_EQ(fitted.roofLight, p.at("roof light"));
        EXPECT_EQ(fitted.frontBumper, p.at("front bumper"));
        EXPECT_EQ(ColorScene::paintColorSelected, p.at("colour"));
        EXPECT_EQ(ColorScene::StikerSelected, p.at("sticker"));
        // The finale shows this play-through's colour, sticker and tyres.
        const std::string c = std::to_string(car);
        EXPECT_EQ(texture("paintedCar"), "colors car/car" + c + "/" + std::to_string(p.at("colour")) + ".png");
        EXPECT_EQ(texture("sticker"), "stickers/car " + c + "/" + std::to_string(p.at("sticker")) + ".png");
        EXPECT_EQ(texture("wheelLeft"), "cars/car " + c + "/tyres/" + std::to_string(p.at("tyres")) + ".png");

        ASSERT_EQ(run("autoplay\n"), "");
        // The scenes in the order of the flow table.
        EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "LoadingScene", "SelectionScene",
                                                      "CarScratchRemover", assembly[car], "EngineScene",
                                                      "ColorScene", "LoadingScene", "EndScene", "MainScene"}));
        // The layer's parent is the scene, which carries the name.
        EXPECT_EQ(runningLayer<gb::Layer>()->getParent()->getName(), "MainScene");
    }
}

TEST_F(AutoPlayTest, RandomChoicesFinishARoundForEverySeed) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        events.clear();
        gb::Random::seed(seed);
        ASSERT_EQ(run("goto MainScene\nautoplay\n"), "");
        const std::map<std::string, int> p = picks();
        // Fatal, because p.at below throws when the entry is missing.
        ASSERT_EQ(p.count("car"), 1u);
        EXPECT_EQ(scenes().back(), "MainScene");
        EXPECT_EQ(CarPicks::of(p.at("car")).tyres, p.at("tyres"));
        for (const auto& [what, value] : p) {
            EXPECT_GE(value, 1) << what;
            // There are four cars to choose from, and ten designs for everything else.
            EXPECT_LE(value, what == "car" ? 4 : 10) << what;
        }
    }
}

TEST_F(AutoPlayTest, PlaysOnFromWhereverTheGameIs) {
    gb::Random::seed(9);
    // Half-way through a station, as a child hands over the tablet.
    ASSERT_EQ(run("set SelectionScene::carSelected 3\ngoto Car3AssemblingScene\nwait 1\n"
                  "tap 468.1691 264.00003\nwait 2\nautoplay until EngineScene\n"),
              "");
    // The car was set by the script and its selection scene skipped, so the player had no car to
    // choose.
    EXPECT_EQ(picks().count("car"), 0u);
    ASSERT_EQ(run("autoplay until ColorScene\nautoplay until EndScene\n"), "");
    // The colour is random here, so only the start of the path is compared.
    EXPECT_EQ(texture("paintedCar").rfind("colors car/car3/", 0), 0u);

    // The engine already running: the player does not wait for a Start button gone for good.
    ASSERT_EQ(run("goto EngineScene\nwait 2\ndrag 825 400 830 520 0.5\nframes 710\ndrag 100 400 150 500 0.5\n"
                  "frames 550\ntap 905 440\nwait 2\nautoplay until ColorScene\n"),
              "");
}

}  // namespace
