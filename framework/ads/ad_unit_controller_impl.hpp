/*
 * Runs one ad kind through its whole cycle: providers are found and created, a selector picks one,
 * that one is prepared and shown, and its result is handed out. States from the chosen provider
 * pass through OnProviderStateChanged to StateChangedHandler, which raises the matching event and
 * sends the end of a show to HandleFinish or FailShow. Both end in Deliver, which can start the
 * next prepare. The current provider is shared by these steps: PrepareInternal sets it and
 * HandleFinish clears it. Coroutines here can outlive the controller, so a life token is taken
 * before waiting and checked afterwards.
 */
#pragma once
// The controller's templates. Included by ad_unit_controller.hpp only.

namespace Vantorel::Advertisements {

namespace Detail {
inline constexpr const char* kModule = "Advertisements";
}

// PreInitialization also stands for the time between a finished show and the next selection,
// because HandleFinish clears the current provider.
template <class T>
AdState AdUnitControllerBase<T>::State() const {
    if (!currentProvider_) {
        Log::InfoFormat("[{0}] state getter called, provider is NULL ! ", ClassName());
        return AdState::PreInitialization;
    }
    const AdState state = currentProvider_->State();
    Log::InfoFormat("[{0}] state getter called, current provider is {1} state is {2}.", ClassName(),
                    ProviderName(currentProvider_), ToString(state));
    return state;
}

template <class T>
void AdUnitControllerBase<T>::Initialize() {
    // Starting from an empty list keeps a repeated Initialize from listing providers twice.
    providers_.clear();
    currentSelector_ = MakeSelectorFor<T>();
    // A missing selector is only logged here; PrepareInternal later turns it into PrepareFailed
    // through its own exception.
    if (!currentSelector_) {
        Log::ErrorFormat("[{0}:{1}:{2}] Selector returned from service was null.", Detail::kModule, ClassName(),
                         "Initialize");
    }
    auto node = Configuration::AdvertisementsConfigNode::Current();
    // The flag has two uses: it starts the first prepare below, and Deliver reads it again after
    // each result.
    prepareOnFinished_ = node->GetConfigForAdUnit(Engine::TypeOf<T>()).prepareOnStart;
    const auto& contract = Engine::TypeOf<IAdUnitProvider<T>>();
    for (const auto* type : Utility::ReflectionUtility::GetInheritingTypes(contract)) {
        if (type->template IsA<IDummyProvider>()) {
            continue;
        }
        auto object = Utility::ReflectionUtility::CreateInstance(type);
        auto* provider = dynamic_cast<IAdUnitProvider<T>*>(object.get());
        if (!provider) {
            Log::ErrorFormat(
                "[{0}:{1}]: Failed to create instance of {2} (Possibly not implementing IAdsProviderAsync<{3}>).",
                Detail::kModule, "AdUnitController", type->FullName(), Engine::TypeOf<T>().FullName());
            continue;
        }
        // The aliasing constructor lets the list hold the provider interface while the reference
        // count still owns the whole Engine::Object, so the object is destroyed through owner and
        // not through the interface pointer.
        std::shared_ptr<Engine::Object> owner(std::move(object));
        ProviderPtr<T> shared(owner, provider);
        shared->Initialize();
        providers_.push_back(std::move(shared));
    }
    if (prepareOnFinished_) {
        // The lambda captures nothing on purpose: captures live in the closure, a temporary that
        // is gone after the first suspension, while parameters are copied into the coroutine
        // frame. The life token then tells whether self may still be used.
        [](AdUnitControllerBase* self, std::shared_ptr<Engine::LifeToken> life) -> Engine::Task<void> {
            co_await Engine::Delay(0);
            if (life->alive) {
                co_await self->PrepareInternal("initialPlacement", false);
            }
        }(this, this->Life());
    }
}

template <class T>
void AdUnitControllerBase<T>::Deinitialize() {
    for (const auto& provider : providers_) {
        provider->Deinitialize();
    }
    providers_.clear();
}

// PrepareInternal calls this after SetCurrentProvider, so the Detach here sees the new provider.
// It removes an earlier subscription to that same provider, which would otherwise report each
// state twice.
template <class T>
void AdUnitControllerBase<T>::Attach(const ProviderPtr<T>& provider) {
    Detach(currentProvider_);
    attachedProvider_ = provider.get();
    attachedTo_ = Subscribe(provider->StateChanged(), *this, [this](AdState state) { OnProviderStateChanged(state); });
}

// Only the subscription recorded in attachedProvider_ and attachedTo_ is removed, with 0 meaning
// none. A null provider, a second call or a provider that is not the attached one changes nothing.
template <class T>
void AdUnitControllerBase<T>::Detach(const ProviderPtr<T>& provider) {
    if (provider && attachedProvider_ == static_cast<IAdState*>(provider.get()) && attachedTo_ != 0) {
        provider->StateChanged().Remove(attachedTo_);
        attachedTo_ = 0;
        attachedProvider_ = nullptr;
    }
}

// Changes the pointer only. Subscriptions stay as they are, so callers pair this with Attach or
// Detach; null is a valid argument and means no provider.
template <class T>
void AdUnitControllerBase<T>::SetCurrentProvider(ProviderPtr<T> provider) {
    if (Configuration::AdvertisementsConfigNode::Current()->debugProviderStateChanges) {
        Log::Info("[" + ClassName() + "] Changing current provider to " + ProviderName(provider));
    }
    currentProvider_ = std::move(provider);
}

// Selects a provider, subscribes to it and prepares it if it is not ready yet. With immediate set,
// success raises no Ready, because ShowSequence goes straight on to the show. The placement is
// taken by value since the caller's string may be gone when the coroutine resumes.
template <class T>
Engine::Task<void> AdUnitControllerBase<T>::PrepareInternal(std::string placement, bool immediate) {
    const auto life = this->Life();
    // The old provider is silenced before the selection, so its late states are not taken for
    // those of the new run.
    Detach(currentProvider_);
    currentPlacement_ = placement;
    if (providers_.empty()) {
        Log::InfoFormat("[{0}:{1}:{2}] No providers were found.", Detail::kModule, ClassName(), "PrepareInternal");
        StateChangedHandler(AdState::PrepareFailed);
    }
    ProviderPtr<T> chosen;
    try {
        // An earlier run still working under the previous token is told to stop before this one
        // gets its own.
        if (cancellation_) {
            cancellation_->Cancel();
        }
        cancellation_ = std::make_shared<Engine::CancellationSource>();
        // Thrown into the catch below, so a missing selector ends in the same way as one that
        // fails.
        if (!currentSelector_) {
            throw std::runtime_error("no selector");
        }
        chosen = co_await currentSelector_->SelectProvider(providers_, placement, immediate, cancellation_->Token());
        // The controller may have been destroyed during the await, so no member may be touched
        // before this check. The catch repeats it, since an exception can arrive just as late and
        // even the log call uses ClassName().
        if (!life->alive) {
            co_return;
        }
        // A null choice is stored too. The current provider is then empty, and a following show
        // takes the path for a missing provider.
        SetCurrentProvider(chosen);
    } catch (const std::exception& error) {
        if (!life->alive) {
            co_return;
        }
        Log::ErrorFormat("[{0}:{1}:{2}] Selector {3} threw an exception {4}.", Detail::kModule, ClassName(),
                         "PrepareInternal", SelectorName(), error.what());
        StateChangedHandler(AdState::PrepareFailed);
        co_return;
    }
    if (!chosen) {
        Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned null.", Detail::kModule, ClassName(), "PrepareInternal",
                        SelectorName());
        StateChangedHandler(AdState::PrepareFailed);
        co_return;
    }
    Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned {4}, it's state is {5}.", Detail::kModule, ClassName(),
                    "PrepareInternal", SelectorName(), ProviderName(chosen), ToString(chosen->State()));
    // Subscribing comes before the prepare, so states raised while it runs already reach
    // StateChangedHandler.
    Attach(chosen);
    if (!chosen->IsReady()) {
        Log::InfoFormat("[{0}:{1}:{2}] Provider was not ready, trying to prepare async.", Detail::kModule, ClassName(),
                        "PrepareInternal");
        // Selection is over, so its token is cancelled and the prepare gets a fresh one; reusing
        // the old token would let a cancel meant for the selection hit the prepare.
        cancellation_->Cancel();
        cancellation_ = std::make_shared<Engine::CancellationSource>();
        // A failed prepare is only logged here. The outcome is decided below by IsReady(), whether
        // the call threw or returned.
        try {
            co_await AdvertisementsExtensions::PrepareAsync<T>(chosen, placement, cancellation_->Token());
        } catch (const std::exception& error) {
            Log::ErrorFormat("[{0}:{1}:{2}] Provider {3} threw an exception on prepare {4}.", Detail::kModule,
                             ClassName(), "PrepareInternal", ProviderName(chosen), error.what());
        }
        if (!life->alive) {
            co_return;
        }
        Log::InfoFormat("[{0}:{1}:{2}] Finished awaiting prepare, state is {3}, isReady={4}", Detail::kModule,
                        ClassName(), "PrepareInternal", ToString(chosen->State()),
                        chosen->IsReady() ? "True" : "False");
    }
    // Another request may have finished a show meanwhile and cleared the provider; report on the one chosen here.
    if (chosen->IsReady()) {
        Log::InfoFormat("[{0}:{1}:{2}] Provider '{3}' was ready.", Detail::kModule, ClassName(), "PrepareInternal",
                        ProviderName(chosen));
        if (!immediate) {
            StateChangedHandler(AdState::Ready);
        }
    } else {
        Log::InfoFormat("[{0}:{1}:{2} Provider failed to get ready.", Detail::kModule, ClassName(), "PrepareInternal");
        // A provider already in PrepareFailed is taken to have reported it through the
        // subscription; raising it again would send listeners a second failure. A provider that is
        // merely not ready, for example after a time-out, gets its failure raised here.
        if (chosen->State() != AdState::PrepareFailed) {
            StateChangedHandler(AdState::PrepareFailed);
        }
    }
}

// Without a provider this only logs and returns; the override in AdUnitController turns that case
// into a failed result.
template <class T>
void AdUnitControllerBase<T>::ShowInternal(std::string placement) {
    Log::InfoFormat("[{0}:{1}:{2}] Called with placement {3}.", Detail::kModule, ClassName(), "ShowInternal",
                    placement);
    if (!currentProvider_) {
        Log::InfoFormat("[{0}:{1}:{2}] Current provider is null (returned from selector {3}), cannot show.",
                        Detail::kModule, ClassName(), "ShowInternal", SelectorName());
        return;
    }
    Log::InfoFormat("[{0}:{1}:{2}] Calling Show() using provider '{3}'.", Detail::kModule, ClassName(), "ShowInternal",
                    ProviderName(currentProvider_));
    // The flags are set before Show() because a provider may report states from inside the call;
    // setting them afterwards would wipe out a showStarted_ that was just recorded.
    showInProgress_ = true;
    showStarted_ = false;
    // Each show gets its own number. If show 1 is followed by show 2, the watcher of show 1 finds
    // 2 in showSerial_ and leaves the newer show alone.
    const uint64_t serial = ++showSerial_;
    currentProvider_->Show(placement);
    // No watcher is needed when the show started, ended or was replaced by another within the
    // call.
    if (fullScreen_ && showInProgress_ && !showStarted_ && serial == showSerial_) {
        WatchShowStart(this, this->Life(), serial);
    }
}

template <class T>
void AdUnitControllerBase<T>::OnProviderStateChanged(AdState state) {
    // Clicked counts as a start as well, so a provider that skips Showing is not ended by the
    // watcher.
    if (state == AdState::Showing || state == AdState::Clicked) {
        showStarted_ = true;
    }
    // A full-screen provider's end of a result already handed on, with no show of this unit running, is a repeat:
    // taken again, it would hand a pending video a reward that nobody watched and drop the ad prepared since.
    if (fullScreen_ && !showInProgress_ && currentProvider_ &&
        (state == AdState::Finished || state == AdState::ShowFailed)) {
        // finishedResult_ is a weak reference and locks to null once the result is gone. The check
        // for a non-null result keeps two nulls from counting as a repeat.
        const auto result = currentProvider_->CurrentResult();
        if (result && result == finishedResult_.lock()) {
            Log::InfoFormat("[{0}:{1}] {2} of provider '{3}' ignored: its show has already ended.", Detail::kModule,
                            ClassName(), ToString(state), ProviderName(currentProvider_));
            return;
        }
    }
    StateChangedHandler(state);
}

// Ends a show that gave no sign of starting within kShowStartSeconds, so that waiting callbacks
// still get an answer.
template <class T>
Engine::Task<void> AdUnitControllerBase<T>::WatchShowStart(AdUnitControllerBase* self,
                                                           std::shared_ptr<Engine::LifeToken> life, uint64_t serial) {
    co_await Engine::Delay(kShowStartSeconds);
    // The life check must stand first, as the other conditions read members through self.
    if (!life->alive || !self->showInProgress_ || self->showStarted_ || serial != self->showSerial_) {
        co_return;
    }
    Log::InfoFormat("[{0}:{1}:{2}] Provider '{3}' did not start the show in {4} s, ending it as failed.",
                    Detail::kModule, self->ClassName(), "ShowInternal", ProviderName(self->currentProvider_),
                    kShowStartSeconds);
    // The text goes in before the state is raised, because the handler appends its mark to it: the
    // result ends up with "The show did not start [ShowFailed]".
    if (self->currentProvider_) {
        if (auto result = self->currentProvider_->CurrentResult()) {
            result->SetErrorDescription("The show did not start");
        }
    }
    self->StateChangedHandler(AdState::ShowFailed);
}

// ---------------------------------------------------------------------------------------------------------------

template <class T>
void AdUnitController<T>::Prepare(const std::string& placement) {
    this->currentPlacement_ = placement;
    if (this->showInProgress_) {
        Log::InfoFormat("[{0}:{1}:Prepare] A show is running, prepare ignored until it has finished", Detail::kModule,
                        this->ClassName());
        return;
    }
    if (this->prepareTask_.State() && !this->prepareTask_.IsDone()) {
        Log::InfoFormat("[{0}:{1}:Prepare] Prepare was already running, doing nothing", Detail::kModule,
                        this->ClassName());
        return;
    }
    this->prepareTask_ = RunPrepare(placement);
}

// Prepare does not await this task, so exceptions are caught and logged here.
template <class T>
Engine::Task<void> AdUnitController<T>::RunPrepare(std::string placement) {
    try {
        co_await this->PrepareInternal(placement, false);
    } catch (const std::exception& error) {
        Log::ErrorFormat("[{0}:{1}]: Exception while preparing {2}.", Detail::kModule, this->ClassName(), error.what());
    }
}

// The callback is queued until the next Ready or PrepareFailed. If the provider is ready already,
// it is called before this method returns, together with those still waiting.
template <class T>
void AdUnitController<T>::Prepare(std::function<void(bool)> callback, const std::string& placement) {
    if (callback) {
        this->prepareResultCallback_.push_back(std::move(callback));
    }
    if (this->currentProvider_ && this->currentProvider_->IsReady()) {
        AnswerPrepare(true);
        return;
    }
    Prepare(placement);
}

template <class T>
void AdUnitController<T>::AnswerPrepare(bool ready) {
    // The list is emptied before the calls, so a callback that asks for another prepare joins a
    // new list and does not change the one being walked. The clear() is needed because a
    // moved-from vector has no promised content.
    auto callbacks = std::move(this->prepareResultCallback_);
    this->prepareResultCallback_.clear();
    for (auto& callback : callbacks) {
        callback(ready);
    }
}

template <class T>
void AdUnitController<T>::Show(const std::string& placement) {
    this->currentPlacement_ = placement;
    // A show requested while another sequence runs is dropped, not queued. The stored task becomes
    // one that ends with the running sequence, so further requests are dropped until then.
    if (this->showTask_.State() && !this->showTask_.IsDone()) {
        this->showTask_ = WaitThenDrop(this->showTask_);
        return;
    }
    this->showTask_ = ShowSequence(placement);
}

template <class T>
Engine::Task<void> AdUnitController<T>::WaitThenDrop(Engine::Task<void> running) {
    while (!running.IsDone()) {
        co_await Engine::Delay(0);
    }
}

// With no prepare under way, the selector is asked again even if the current provider is ready.
// With one under way, its outcome is awaited and used, and no second selection starts.
template <class T>
Engine::Task<void> AdUnitController<T>::ShowSequence(std::string placement) {
    const auto life = this->Life();
    if (!this->prepareTask_.State() || this->prepareTask_.IsDone()) {
        try {
            this->prepareTask_ = this->PrepareInternal(placement, true);
            co_await this->prepareTask_;
        } catch (const std::exception& error) {
            Log::ErrorFormat("[{0}:{1}:{2}]: Exception while preparing {3}.", Detail::kModule, this->ClassName(),
                             "Show", error.what());
        }
    } else {
        while (!this->prepareTask_.IsDone()) {
            co_await Engine::Delay(0);
        }
    }
    if (life->alive) {
        ShowInternal(placement);
    }
}

// Makes sure a show that cannot run still yields a failed result, so callbacks queued by Show are
// answered.
template <class T>
void AdUnitController<T>::ShowInternal(std::string placement) {
    if (!this->currentProvider_) {
        AdUnitControllerBase<T>::ShowInternal(placement);
        FailShow(placement, "No provider could serve the show");
        return;
    }
    try {
        AdUnitControllerBase<T>::ShowInternal(placement);
    } catch (const std::exception& error) {
        Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}.", Detail::kModule, this->ClassName(),
                         "ShowInternal", error.what());
        // The provider may have ended its show inside Show() and then thrown. HandleFinish has
        // cleared it in that case, and a result has to be built from scratch.
        if (this->currentProvider_) {
            auto result = this->currentProvider_->CurrentResult();
            if (result) {
                result->SetErrorDescription(error.what());
            }
            StateChangedHandler(AdState::ShowFailed);
        } else {
            FailShow(placement, error.what());
        }
    }
}

// Builds a failed result when the provider has none to give. StateChangedHandler passes false for
// raiseShowFailed because it has just raised that event itself. The reason "No provider could
// serve the show" is delivered as "No provider could serve the show [ShowFailed]".
template <class T>
void AdUnitController<T>::FailShow(const std::string& placement, const std::string& reason, bool raiseShowFailed) {
    this->showInProgress_ = false;
    if (raiseShowFailed) {
        showFailed_.Raise();
    }
    auto result = MakeFailedResult<T>(placement);
    result->SetWasSuccess(false);
    result->SetErrorDescription(reason + " [ShowFailed]");
    Log::InfoFormat("[{0}:{1}] Finished state reached  ({2}), result :{3}", Detail::kModule, this->ClassName(), "null",
                    result->ToString());
    Deliver(*result);
}

// The callback stays queued even if the show request is dropped, and is then called with the next
// result delivered.
template <class T>
void AdUnitController<T>::Show(std::function<void(const T&)> callback, const std::string& placement) {
    Log::InfoFormat("[{0}:{1}] Received Show with callback", Detail::kModule, this->ClassName());
    if (callback) {
        this->finishedCallback_.push_back(std::move(callback));
    }
    Show(placement);
}

template <class T>
bool AdUnitController<T>::IsReady() {
    if (!this->currentProvider_) {
        Log::InfoFormat(
            "[{0}] isReady returning false, as there is no provider (Selector not called? Or Prepare() not "
            "called with auto prepare off, or no providers)",
            this->ClassName());
        return false;
    }
    return this->currentProvider_->IsReady();
}

// The general event is raised first, then the one for the state. Prepare callbacks run after the
// prepareFailed_ event but before the ready_ event, so code relying on either order is affected by
// moving these lines.
template <class T>
void AdUnitController<T>::StateChangedHandler(AdState state) {
    Log::InfoFormat("[{0}:{1}] Propagating controller state: {2}.", Detail::kModule, this->ClassName(),
                    ToString(state));
    this->stateChanged_.Raise(state);
    switch (state) {
        case AdState::PrepareFailed:
            prepareFailed_.Raise();
            AnswerPrepare(false);
            break;
        case AdState::Ready:
            AnswerPrepare(true);
            ready_.Raise();
            break;
        case AdState::WillShow:
            willShow_.Raise();
            break;
        case AdState::Showing:
            showing_.Raise();
            break;
        case AdState::ShowFailed: {
            showFailed_.Raise();
            auto result = this->currentProvider_ ? this->currentProvider_->CurrentResult() : nullptr;
            // Without a result from the provider, one is built for the last recorded placement, so
            // listeners and callbacks are still served.
            if (!result) {
                FailShow(this->currentPlacement_, "", false);
                break;
            }
            result->SetWasSuccess(false);
            result->SetErrorDescription(result->ErrorDescription() + " [ShowFailed]");
            HandleFinish(result);
            break;
        }
        case AdState::Clicked:
            clicked_.Raise();
            break;
        case AdState::Finished:
            if (this->currentProvider_) {
                HandleFinish(this->currentProvider_->CurrentResult());
            } else {
                Log::InfoFormat("[{0}:{1}] Finished state reached with current provider == null", Detail::kModule,
                                this->ClassName());
            }
            break;
        default:
            break;
    }
}

template <class T>
void AdUnitController<T>::HandleFinish(std::shared_ptr<T> result) {
    if (!this->currentProvider_ || !result) {
        Log::ErrorFormat("[{0}:{1}:{2}] Current provider is null", Detail::kModule, this->ClassName(), "HandleFinish");
        return;
    }
    // This copy keeps the provider alive after the current one is cleared below.
    const auto provider = this->currentProvider_;
    result->SetProviderType(&dynamic_cast<const Engine::Object&>(*provider).Type());
    Log::InfoFormat("[{0}:{1}] Finished state reached  ({2}), result :{3}", Detail::kModule, this->ClassName(),
                    ProviderName(provider), result->ToString());
    // The used provider is put away before Deliver, because listeners and callbacks run there and
    // may call IsReady, Prepare or Show at once; they would otherwise still meet the spent one.
    this->Detach(provider);
    this->SetCurrentProvider(nullptr);
    this->EndShow();
    this->finishedResult_ = result;
    Deliver(*result);
}

// The selector learns of the result first, then the event listeners, then the queued callbacks.
// Callbacks are moved out before the calls, so one that starts another show with a callback is
// queued for the next result.
template <class T>
void AdUnitController<T>::Deliver(const T& result) {
    if (this->currentSelector_) {
        this->currentSelector_->OnFinished(result);
    }
    finished_.Raise(result);
    auto callbacks = std::move(this->finishedCallback_);
    this->finishedCallback_.clear();
    for (auto& callback : callbacks) {
        callback(result);
    }
    // The placement is read after the callbacks have run, so one they passed to Prepare or Show is
    // used for the next ad.
    if (this->prepareOnFinished_) {
        PrepareNextTurn(this->currentPlacement_);
    }
}

// Waiting a turn lets the provider's state notification, from which Deliver is often reached,
// return before a new selection starts.
template <class T>
Engine::Task<void> AdUnitController<T>::PrepareNextTurn(std::string placement) {
    const auto life = this->Life();
    co_await Engine::Delay(0);
    if (life->alive) {
        Prepare(placement);
    }
}

// An empty name means the configured selector is not registered, and the first-ready selector is
// used instead. A kind without a configured unit makes the lookup throw, which passes through to
// Initialize. The result can be null if the registry cannot create the class.
template <class T>
std::unique_ptr<ISelector<T>> MakeSelectorFor() {
    const auto name = Configuration::AdvertisementsConfigNode::Current()->GetSelectorTypeForAdUnit(Engine::TypeOf<T>());
    if (!name.empty()) {
        return SelectorRegistry::Create<T>(name);
    }
    Log::ErrorFormat("[Advertisements:{0}] NO SELECTOR TYPE FOUND for {1}.", "GetSelector", KindName<T>());
    auto fallback = SelectorRegistry::Create<T>("Vantorel.Advertisements.FirstReadySelector");
    Log::InfoFormat("[{0}:{1}] Failed creating selector instance, fallback to {2}", "AdvertisementsService",
                    "GetSelector", fallback ? fallback->ClassName() : "null");
    return fallback;
}

}  // namespace Vantorel::Advertisements
