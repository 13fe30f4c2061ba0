// The localized label: the publisher's text of its key, in the asked case, into the canvas text or the
// widget label of its object; one logged error and nothing else when the object has neither.
#include <publisher_kit/TolvarenLocalization.h>
#include <publisher_kit/wallet/TolvarenLocalizationText.h>

#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/Widgets.h>

#include <gtest/gtest.h>

namespace
{
using Case = TolvarenLocalizationText::TextTransformation;

// Has an engine of its own instead of the kit fixture, and a table with the single row "title" in
// English and Russian.
class LocalizationTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TolvarenLocalization::Reset();
        // Set before Setup, so that the Russian text is the one the labels look up.
        TolvarenLocalization::SystemLanguage = [] { return TolvarenLanguages::Russian; };
        TolvarenSpace::LocalizationData title;
        title.code = "title";
        title.en = "Play Again";
        title.ru = "Ещё раз";
        TolvarenLocalization::Setup({title});
    }
    void TearDown() override
    {
        // The language source is a static that outlives the test, so the device's own is put back
        // for the tests that follow.
        TolvarenLocalization::SystemLanguage = &TolvarenLocalization::DeviceLanguage;
        TolvarenLocalization::Reset();
    }
    // Callers add the text component after this returns. That works because the label looks for it
    // only once a frame runs, so the order is label, text, RunFrame.
    TolvarenLocalizationText& Label(const char* aName, Case aCase)
    {
        auto* label = platform::GameObject::Create(aName)->AddComponent<TolvarenLocalizationText>();
        label->key = "title";
        label->textTransformation = aCase;
        return *label;
    }

    platform::Engine engine;
};

TEST_F(LocalizationTextTest, TheTextOfTheKeyGoesIntoTheCanvasTextOrElseTheWidgetLabel)
{
    TolvarenLocalizationText& plain = Label("Plain", Case::AsIs);
    auto* text = plain.gameObject().AddComponent<platform::Text>();
    TolvarenLocalizationText& upper = Label("Upper", Case::ToUpper);
    auto* widget = upper.gameObject().AddComponent<platform::UILabel>();
    engine.RunFrame(0.02f);
    EXPECT_EQ(text->GetText(), "Ещё раз");
    EXPECT_EQ(widget->text, "ЕЩЁ РАЗ");
}

TEST_F(LocalizationTextTest, AnObjectWithoutATextLogsOneErrorAndTheFrameGoesOn)
{
    platform::LogCapture log(platform::LogLevel::Error);
    Label("Bare", Case::AsIs);
    TolvarenLocalizationText& beside = Label("Beside", Case::ToLower);
    auto* text = beside.gameObject().AddComponent<platform::Text>();
    engine.RunFrame(0.02f);
    // A second frame shows that the error is logged once and not on each frame.
    engine.RunFrame(0.02f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("No Text component attached!!", platform::LogLevel::Error));
    EXPECT_EQ(text->GetText(), "ещё раз");
}

TEST(LocalizationTextCase, UpperAndLowerCaseCoverLatinAndCyrillicAndKeepTheRest)
{
    // ß stays because it has no single capital in common use. × and ÷ sit 0x20 apart among the
    // Latin-1 letters (0xD7 and 0xF7), so a plain case offset would turn one into the other. Ё and
    // Ђ lie 0x50 from their small forms, unlike Ж, which lies 0x20 away. The lone \xC3 is a UTF-8
    // lead byte with nothing after it and must come back unchanged.
    const struct
    {
        const char* text;
        Case transformation;
        const char* expected;
    } cases[] = {
        {"Grüße, Ёлка! 3×4", Case::ToUpper, "GRÜßE, ЁЛКА! 3×4"},
        {"ÉCOLE ÇA ÑÖ ЖЁЛТЫЙ Ђ", Case::ToLower, "école ça ñö жёлтый ђ"},
        {"Hi 你好 ÷", Case::ToUpper, "HI 你好 ÷"},
        {"MiXeD", Case::AsIs, "MiXeD"},
        {"\xC3", Case::ToUpper, "\xC3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TolvarenLocalizationText::Transform(c.text, c.transformation), c.expected) << c.text;
}

} // namespace
