#pragma once

#include <memory>
#include <utility>

namespace platform {

// The one instance of a service that the game reaches through `Service::Current()`: a backend or a
// test sets its own, and without one (or after setting none) a harmless `Fallback` answers.
template <class Service, class Fallback>
class CurrentService {
public:
    static Service& Get() { return *Slot(); }
    static void Set(std::shared_ptr<Service> service) {
        Slot() = service ? std::move(service) : std::make_shared<Fallback>();
    }

private:
    static std::shared_ptr<Service>& Slot() {
        static std::shared_ptr<Service> current = std::make_shared<Fallback>();
        return current;
    }
};

}  // namespace platform
