#pragma once
// An engine with a reference-table manager that reads the small fixture tables.
#include <string>

#include "support/engine_fixture.hpp"
#include "tables/data_table_manager.hpp"

namespace fftest {

inline std::string fixture(const std::string& name) {
  return std::string(FIVEFOLD_TEST_DIR) + "/tables/fixtures/" + name;
}

class TablesFixture : public EngineFixture {
 protected:
  using Table = DataTableManager::Table;

  // A manager that has not loaded yet, every table pointing at its file under fixtures/good.
  DataTableManager& manager() {
    if (!manager_) {
      object_ = &engine.create("DataTableManager");
      object_->setActive(false);
      manager_ = &object_->add<DataTableManager>();
      for (int t = 0; t < DataTableManager::kTableCount; ++t) {
        const auto table = static_cast<Table>(t);
        manager_->Source(table) = fixture(std::string("good/") + DataTableManager::DefaultFile(table));
      }
    }
    return *manager_;
  }
  // Brings the manager alive, which loads every table as a scene does.
  DataTableManager& loaded() {
    manager();
    object_->setActive(true);
    return *manager_;
  }

 private:
  ff::Object* object_ = nullptr;
  DataTableManager* manager_ = nullptr;
};

}  // namespace fftest
