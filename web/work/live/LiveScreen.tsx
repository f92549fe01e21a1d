import { Hand, Lock } from "lucide-react";
import type { RefObject } from "react";
import { liveTexts } from "./liveTexts";
import type { LiveFrame } from "./readLiveMessage";
import type { FrameInput } from "./useFrameInput";
import type { KeyboardInput } from "./useKeyboardInput";

export type LiveScreenProps = {
  screenArea: RefObject<HTMLDivElement | null>;
  frame: LiveFrame | null;
  image: RefObject<HTMLImageElement | null>;
  imageHandlers: FrameInput["imageHandlers"];
  keyboard: RefObject<HTMLTextAreaElement | null>;
  fieldHandlers: KeyboardInput["fieldHandlers"];
  userControls: boolean;
  fallbackImage: string | null;
  ended: boolean;
  /** The badge's text; null while no control state is known or once the session ended. */
  badge: string | null;
};

/**
 * The browser's screen: the last frame (else the last screenshot, else a waiting line), the badge of who controls
 * it, the mark of masked fields, and, while the user controls it, the hidden field that takes the keyboard.
 */
export function LiveScreen(props: LiveScreenProps) {
  const { screenArea, frame, image, imageHandlers, keyboard, fieldHandlers, userControls, fallbackImage } = props;
  const { ended, badge } = props;
  let picture;
  if (frame) {
    picture = (
      <img
        ref={image}
        src={`data:image/jpeg;base64,${frame.jpeg}`}
        width={frame.w ?? undefined}
        height={frame.h ?? undefined}
        alt={userControls ? liveTexts.frameAltUser : liveTexts.frameAltAgent}
        draggable={false}
        {...imageHandlers}
        style={userControls ? { touchAction: "none" } : undefined}
      />
    );
  } else if (fallbackImage) {
    picture = (
      <img className="is-fallback" src={`data:image/jpeg;base64,${fallbackImage}`} alt={liveTexts.fallbackAlt} />
    );
  } else {
    picture = <div className="vn-work-live-empty">{ended ? liveTexts.ended : liveTexts.waiting}</div>;
  }

  return (
    <div ref={screenArea} className="vn-work-live-screen" role="group" aria-label={liveTexts.screen}>
      {userControls ? (
        <textarea
          ref={keyboard}
          className="vn-work-live-keyboard"
          aria-label={liveTexts.keyboard}
          rows={1}
          autoComplete="off"
          autoCorrect="off"
          autoCapitalize="off"
          spellCheck={false}
          {...fieldHandlers}
        />
      ) : null}
      {picture}
      {badge !== null ? (
        <span className={`vn-work-live-badge${userControls ? " is-user" : ""}`}>
          {userControls ? <Hand size={12} aria-hidden="true" /> : null}
          {badge}
        </span>
      ) : null}
      {frame?.tapado ? (
        <span className="vn-work-live-masked">
          <Lock size={12} aria-hidden="true" />
          {liveTexts.masked}
        </span>
      ) : null}
    </div>
  );
}
