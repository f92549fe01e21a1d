import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";
// The chat modules by path: its index would load the screens some tests replace with mocks.
import { resetAppliedFills } from "./chat/composer/appliedFills";
import { resetHandBacks } from "./chat/store/useChatStore";
import { esquecerGestorDeAtualizacoes, resetDisplayPreferencesCache, resetToasts } from "./foundation";

// Without vitest globals Testing Library cannot register its own cleanup.
afterEach(() => cleanup());

// The page keeps these for its whole life; every test starts from a fresh page.
afterEach(() => {
  resetToasts();
  resetDisplayPreferencesCache();
  resetHandBacks();
  resetAppliedFills();
  esquecerGestorDeAtualizacoes();
});
