import symbol192 from "../../marca/simbolo-192.webp";
import symbol64 from "../../marca/simbolo-64.webp";
import wordmarkUi from "../../marca/wordmark-ui.webp";

/** The brand images of the interface; the build gives each file its content hash. */
export const brandImages = Object.freeze({ symbol64, symbol192, wordmarkUi });
