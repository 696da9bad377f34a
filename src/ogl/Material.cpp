/*
 * Gives each distinct set of material values one shared record with one display list. The
 * constructor looks for an equal record in a process-wide list of weak entries and makes and
 * registers a new one only when it finds none. Handles share ownership; when the last one goes,
 * the record unhooks itself and its entry is removed. A context hook gives the record a new list
 * name, and the list is filled at the next execute.
 */
#include "ogl/Material.h"

#include "ogl/ContextHooks.h"
#include "ogl/CurrentContext.h"

#include <algorithm>
#include <vector>

namespace vorlak {

struct Material::Record {
    std::array<float, 4> specular{};
    std::array<float, 4> emissive{};
    float shininess = 0.0f;
    GLuint list = 0;
    int listGeneration = 0;
    bool compiled = false;

    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record();

    bool matches(const std::array<float, 3>& specularRgb, const std::array<float, 3>& emissiveRgb,
                 float shine) const {
        return shininess == shine && specular[0] == specularRgb[0] && specular[1] == specularRgb[1] &&
               specular[2] == specularRgb[2] && emissive[0] == emissiveRgb[0] &&
               emissive[1] == emissiveRgb[1] && emissive[2] == emissiveRgb[2];
    }

    void makeList() {
        list = glGenLists(1);
        listGeneration = contextGeneration();
        compiled = false;
    }

    static void rebuild(void* data) {
        // The old list belonged to the old context: a name of the new one is made, compiled at next use.
        static_cast<Record*>(data)->makeList();
    }
};

namespace {

// Newest first. Holds no ownership: a record leaves it when its last handle goes.
std::vector<std::weak_ptr<Material::Record>>& materialList() {
    static auto* list = new std::vector<std::weak_ptr<Material::Record>>;
    return *list;
}

} // namespace

Material::Record::~Record() {
    removeContextHook(&Record::rebuild, this);
    // A list may be deleted only in the context that made it: in a later context the same number
    // can name somebody else's list.
    if (list != 0 && listGeneration == contextGeneration() && isGlContextCurrent()) glDeleteLists(list, 1);
    auto& records = materialList();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [this](const auto& entry) {
                                     // This record's own entry has already expired when its
                                     // destructor runs, so lock returns null and the entry goes
                                     // out with any other dead ones.
                                     const auto locked = entry.lock();
                                     return !locked || locked.get() == this;
                                 }),
                  records.end());
}

Material::Material(const std::array<float, 3>& specular, const std::array<float, 3>& emissive,
                   float shininess) {
    for (const auto& entry : materialList()) {
        auto existing = entry.lock();
        // A NaN never compares equal, so a material holding one gets a new record each time.
        if (existing && existing->matches(specular, emissive, shininess)) {
            record = std::move(existing);
            return;
        }
    }
    auto made = std::make_shared<Record>();
    made->specular = {specular[0], specular[1], specular[2], 1.0f};
    made->emissive = {emissive[0], emissive[1], emissive[2], 1.0f};
    made->shininess = shininess;
    // Takes a list name from GL at once, so a context must be current whenever a new combination
    // of values is constructed.
    made->makeList();
    addContextHook(&Record::rebuild, made.get());
    materialList().insert(materialList().begin(), made);
    record = std::move(made);
}

bool Material::operator<(const Material& other) const {
    // Nothing sorts before an empty handle, and equal handles are not less than each other, which
    // keeps this a valid sort order.
    if (record == other.record || !other.record) return false;
    if (!record) return true;
    return record->list < other.record->list;
}

void Material::execute() const {
    if (!record) return;
    if (!record->compiled) {
        // GL_COMPILE only records the calls; the glCallList below is what applies them.
        glNewList(record->list, GL_COMPILE);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, record->specular.data());
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, record->emissive.data());
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, record->shininess);
        glEndList();
        record->compiled = true;
    }
    glCallList(record->list);
}

GLuint Material::getListName() const { return record ? record->list : 0; }
bool Material::isCompiled() const { return record && record->compiled; }

} // namespace vorlak
