/*
 * Builds the shared setting for the path tests. The constructor hands the application a theme, a
 * scene with the "underfx" and "fx" layers and an effect spawner, then adds the path looks and
 * sets up the "normal" path class in the "plain" look. host() and hostOf() make stub hosts that
 * carry new segments, and segmentOf() gets a segment back from its host. shown() and childrenOf()
 * read what an endpoint draws and how many children a layer holds. The destructor drops the hosts
 * before it detaches the scene, theme and spawner from the application.
 */
#include "tests/levelplay/board/PathFixture.h"

#include "engine/Container.h"
#include "engine/Params.h"
#include "resources/ParticleSystem.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"

PathFixture::PathFixture()
{
    app.theme = theme.get();
    // Each layer is declared on the scene class from a "name" attribute, and only then is the
    // order of the two layers set.
    for (const char* layer : {"underfx", "fx"}) {
        engine::Params attributes;
        attributes.set("name", layer);
        sceneClass->parseSceneLayer(attributes);
    }
    sceneClass->appendLayerOrder("underfx,fx");
    // The scene is built only after its class has both layers, so getLayer() in childrenOf() can
    // find them.
    scene = new VornhelmScene(sceneClass.get());
    app.scene = scene.get();
    // Every effect is added to the layer it is spawned into when there is one, so childrenOf()
    // counts the effects that are showing.
    app.spawner = [](const std::string&, engine::Container* layer) -> ParticleSystem* {
        RefPtr<ParticleSystem> effect = new ParticleSystem;
        if (layer)
            layer->addChild(effect.get());
        return effect.get();
    };

    // addPathLooks() returns the "plain" look; "preview" is then looked up in the data by its
    // name.
    plain = addPathLooks(theme.get());
    preview = findDataItemAs<PathImageClass>("preview");
    // Rank 2 against the preview's 1, and no longer compatible with plain,
    // so joints come from the looks below.
    preview->compatibleWith.clear();
    silver = addPathLook(theme.get(), "silver", 10.0f);
    silver->energizeColour = "silver";
    silver->energizeRank = 2;
    // This clash effect name is the one the clash tests expect to see spawned.
    silver->clashFx = "clashsparks";
    pathClass->type = "normal";
    pathClass->pathImageClass = "plain";
}

PathFixture::~PathFixture()
{
    // Hosts are released first, while the application still has its scene and theme.
    hosts.clear();
    app.scene = nullptr;
    app.theme = nullptr;
    app.spawner = nullptr;
}

testsupport::StubPathHost* PathFixture::host(const std::string& name, const std::string& pathID, bool active)
{
    // The host is stored in the vector before anything else, so the RefPtr there keeps it alive
    // and the raw pointer returned stays valid for the test.
    hosts.push_back(new testsupport::StubPathHost(name));
    RefPtr<CBasePath> segment = new CBasePath(pathClass.get());
    hosts.back()->carry(segment.get());
    segment->setPathID(PathID(pathID));
    segment->setActive(active);
    return hosts.back().get();
}

testsupport::StubPathHost* PathFixture::hostOf(PathClass* kind, const std::string& name, const std::string& pathID)
{
    hosts.push_back(new testsupport::StubPathHost(name));
    // The cast gives null when the kind's type makes no CBasePath, and the host then carries
    // nothing.
    RefPtr<CBasePath> segment = dynamic_cast<CBasePath*>(kind->createInstance());
    hosts.back()->carry(segment.get());
    segment->setPathID(PathID(pathID));
    segment->setActive(true);
    return hosts.back().get();
}

CBasePath* PathFixture::segmentOf(testsupport::StubPathHost* host)
{
    return dynamic_cast<CBasePath*>(host->carried.get());
}

std::string PathFixture::shown(PathEndpointImage* image)
{
    // A null image, or a scene item that is not a container or has no children, reads as ""; a
    // null first child reads as "?".
    auto* item = image ? dynamic_cast<engine::Container*>(image->getSceneItem()) : nullptr;
    if (!item || item->getChildCount() == 0)
        return "";
    engine::Component* child = item->getChild(0);
    return child ? child->getName() : "?";
}

int PathFixture::childrenOf(const char* layer)
{
    auto* container = dynamic_cast<engine::Container*>(scene->getLayer(layer));
    // Returns -1 when the layer is missing or is not a container, which keeps that case apart from
    // an empty layer.
    return container ? static_cast<int>(container->getChildCount()) : -1;
}
