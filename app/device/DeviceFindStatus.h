#pragma once
// The device thread's report to the main thread, sent every second: the status
// of the latest scan, the products found and what a wireless manager had to tell.
//
// A report crosses threads, so the products in it are a deep copy made by the
// device thread (copyProductList): the main thread gets objects no other thread
// touches, with every sub-device pointing at the manager copy it belongs to.

#include <string>

#include "model/ProductModel.h"

namespace luxa::device {

inline constexpr const char* kStatusUsbOccupy = "usbOccupy";

// Wireless state of a report: nothing to tell, an area change was confirmed, an
// area change failed.
inline constexpr int kWirelessStateNone = 0;
inline constexpr int kWirelessStateAreaChangeDone = 1;
inline constexpr int kWirelessStateAreaChangeFailed = 2;

struct DeviceFindStatus {
    std::string status;  // "" or "usbOccupy"
    model::ProductList productModelList;
    int state = kWirelessStateNone;
};

// A new model of the same class with the same values; a manager's sub-devices
// are copied too and point at the new manager.
std::shared_ptr<model::ProductModel> copyProduct(const model::ProductModel& product);
model::ProductList copyProductList(const model::ProductList& products);

}  // namespace luxa::device
