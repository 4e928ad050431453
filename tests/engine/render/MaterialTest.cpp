// Materials by property name, shared and own materials of renderers, and the image effects.

#include <cmath>

#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using MaterialTest = EngineTest;

// Reads properties before anything is set, to see the defaults, then sets them and reads them
// back, partly through another name or type than they were set with.
TEST_F(MaterialTest, NamedColoursFloatsAndTexturesReadBackWithTheirDefaults) {
    Ref<Material> m = Material::Create(Shader::Find("Particles/Additive"));
    EXPECT_EQ(m->color(), Color::white);
    EXPECT_EQ(m->GetColor("_TintColor"), Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0);
    EXPECT_EQ(m->mainTextureScale(), Vector2(1, 1));
    EXPECT_TRUE(m->HasProperty("_Color"));  // declared by the shader
    // Reading _TintColor above did not create it. A property exists once the shader declares it or
    // a setter has stored it.
    EXPECT_FALSE(m->HasProperty("_TintColor"));

    m->SetColor("_TintColor", {1, 0.5f, 0, 0.25f});
    // Without a name the colour goes to _Color, which is read by name below.
    m->SetColor(Color::red);
    m->SetFloat("_Glow", 2.5f);
    m->SetInt("_Mode", 3);
    m->SetVector("_Wind", {1, 2, 3, 4});
    m->SetMainTexture("Rock");
    m->SetMainTextureOffset({0.01f, 0});
    // The main texture's offset and that of _MainTex are one value, so 0.01 + 0.01 gives the 0.02
    // expected below.
    m->SetTextureOffset("_MainTex", m->mainTextureOffset() + Vector2(0.01f, 0));

    EXPECT_EQ(m->GetColor("_TintColor"), Color(1, 0.5f, 0, 0.25f));
    EXPECT_TRUE(m->HasProperty("_TintColor"));
    EXPECT_EQ(m->GetColor("_Color"), Color::red);
    EXPECT_EQ(m->GetVector("_Color"), Vector4(1, 0, 0, 1));  // colours are vectors
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(m->GetInt("_Mode"), 3);
    // A number stored as an int can also be read as a float.
    EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), 3);
    EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m->mainTexture(), "Rock");
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 0.02f, 1e-7f);

    // The copy takes the values set so far and is independent from then on: its _Glow of 0 leaves
    // the original at 2.5.
    Ref<Material> copy = Material::Create(m);
    copy->SetFloat("_Glow", 0);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 2.5f);
    EXPECT_EQ(copy->GetColor("_TintColor"), Color(1, 0.5f, 0, 0.25f));
}

// sharedMaterial() gives the material that others may use too, while material() first replaces it
// with a copy owned by this renderer. Code that changes a colour through the shared one changes it
// for every user of that material.
TEST_F(MaterialTest, RendererCopiesASharedMaterialBeforeChangingIt) {
    Ref<GameObject>   go = GameObject::Create("wall");
    Ref<MeshRenderer> r  = go->AddComponent<MeshRenderer>();
    r->materialNames     = {"Brick", "Trim"};  // as scene data sets it
    Ref<Material> brick  = Material::Find("Brick");
    EXPECT_EQ(r->sharedMaterial(), brick);
    EXPECT_EQ(r->sharedMaterial()->shader()->name, Shader::kDefault);

    Ref<Material> own = r->material();
    // The copy takes the first slot, so from here sharedMaterial() returns it as well, as the
    // clone shows below.
    EXPECT_NE(own, brick);
    EXPECT_EQ(own->name, "Brick (Instance)");
    EXPECT_EQ(r->material(), own);  // made once
    own->SetColor(Color::green);
    EXPECT_EQ(brick->color(), Color::white);
    // Only the first slot was copied; the second still holds the shared "Trim".
    EXPECT_EQ(r->sharedMaterials()[1], Material::Find("Trim"));

    // A copy of the object shares what the renderer holds but owns none of it.
    Ref<MeshRenderer> clone = Instantiate(go)->GetComponent<MeshRenderer>();
    EXPECT_EQ(clone->sharedMaterial(), own);
    // The clone does not own the material it was given, so asking for its own makes another copy
    // and leaves the first object's alone.
    EXPECT_NE(clone->material(), own);

    Ref<Material> green = Material::Find("GreenLight");
    r->SetSharedMaterial(green);
    EXPECT_EQ(r->sharedMaterial(), green);
    // Setting the shared material replaces the first slot and its name together and keeps the
    // second.
    EXPECT_EQ(r->materialNames, (std::vector<std::string>{"GreenLight", "Trim"}));
}

TEST_F(MaterialTest, NightVisionSetsItsShaderValuesOnEveryRenderedFrame) {
    Ref<GameObject>  go  = GameObject::Create("Main Camera");
    Ref<Camera>      cam = go->AddComponent<Camera>();
    Ref<NightVision> nv  = go->AddComponent<NightVision>();
    nv->luminence        = {0.1f, 0.8f, 0.2f, 1};
    LogCapture log;
    Engine::Step();
    ASSERT_TRUE(nv->mat);
    EXPECT_EQ(log.Count("NightVision"), 1);
    EXPECT_EQ(nv->mat->shader()->name, "Image Effects/Night Vision");
    // The expected 0.8 is the green component of luminence, repeated in all four places. The four
    // inputs differ, so taking red, blue or alpha would fail.
    EXPECT_EQ(nv->mat->GetVector("lum"), Vector4(0.8f));
    EXPECT_FLOAT_EQ(nv->mat->GetFloat("noiseFactor"), 0.005f);
    for (const char* p : {"lum", "noiseFactor", "time"}) EXPECT_TRUE(nv->mat->HasProperty(p)) << p;

    Engine::Step();
    // The value is the sine of game time multiplied by the frame length, and is set anew for each
    // rendered frame. Time still holds the values of the frame just stepped.
    EXPECT_FLOAT_EQ(nv->mat->GetFloat("time"), std::sin(Time::time() * Time::deltaTime()));
    EXPECT_EQ(nv->renderedFrames(), 2);

    struct Case {
        const char* name;
        void (*off)(GameObject&, Camera&, NightVision&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case and get
    // their objects as arguments.
    const Case cases[] = {
        {"effect disabled", [](GameObject&, Camera&, NightVision& e) { e.SetEnabled(false); }},
        {"camera disabled", [](GameObject&, Camera& c, NightVision&) { c.SetEnabled(false); }},
        {"object inactive", [](GameObject& g, Camera&, NightVision&) { g.SetActive(false); }},
    };
    for (const Case& c : cases) {
        c.off(*go, *cam, *nv);
        // Read after switching off and before the step, so a frame rendered in spite of it would
        // show as a difference.
        const int before = nv->renderedFrames();
        Engine::Step();
        EXPECT_EQ(nv->renderedFrames(), before) << c.name;
        // All three switches are turned on again whichever one the case used, so the next case
        // starts from a running effect.
        go->SetActive(true);
        cam->SetEnabled(true);
        nv->SetEnabled(true);
        Engine::Step();
        EXPECT_EQ(nv->renderedFrames(), before + 1) << c.name;
    }
}

TEST_F(MaterialTest, DeathEffectsKeepTheirSwitchesAndParameters) {
    Ref<GameObject> go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    Ref<GrayscaleEffect>  grey = go->AddComponent<GrayscaleEffect>();
    Ref<MotionBlurEffect> blur = go->AddComponent<MotionBlurEffect>();
    grey->SetEnabled(false);
    blur->SetEnabled(false);
    Engine::Step();
    // A disabled effect counts no frames although the camera on the same object is enabled.
    // Counting starts after both are enabled, hence 3 and not 4 below.
    EXPECT_EQ(grey->renderedFrames() + blur->renderedFrames(), 0);
    grey->SetEnabled(true);
    blur->SetEnabled(true);
    blur->blurAmount = 0.5f;
    Engine::RunFrames(3);
    EXPECT_EQ(grey->renderedFrames(), 3);
    EXPECT_EQ(blur->renderedFrames(), 3);
    EXPECT_FLOAT_EQ(go->GetComponent<MotionBlurEffect>()->blurAmount, 0.5f);
}

}  // namespace
