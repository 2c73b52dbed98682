#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/DiskService.h"

struct sd_bus;

namespace parvex {

// The desktop's disk service udisks2, called over D-Bus with sd-bus. Every call waits for its
// answer; a failed call counts as the service saying no.
class UDisksService final : public DiskService {
 public:
  // Takes over a started bus connection.
  explicit UDisksService(sd_bus* bus);
  ~UDisksService() override;
  UDisksService(const UDisksService&) = delete;
  UDisksService& operator=(const UDisksService&) = delete;

  std::string Release(const std::string& device) override;
  std::string MountInDrive(const std::string& drive) override;
  std::vector<std::string> HiddenDevices() override;

 private:
  sd_bus* bus_;
};

// udisks2 on the system bus; null when there is no system bus to reach it on.
std::unique_ptr<DiskService> SystemDiskService();

// udisks2 on the bus at `address` (a bus of a test's own); null when it cannot be reached.
std::unique_ptr<DiskService> DiskServiceAt(const std::string& address);

}  // namespace parvex
