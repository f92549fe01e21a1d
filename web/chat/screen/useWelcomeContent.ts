import { useEffect, useState } from "react";
import { drawChips, helloGreeting, shownChips, timeGreeting, welcomeChips } from "./welcome";

/** The welcome view's greeting for the user and its suggestion chips. */
export function useWelcomeContent(userName: string | null) {
  const [greeting, setGreeting] = useState(() => helloGreeting(userName));
  const [chips, setChips] = useState(() => welcomeChips.slice(0, shownChips));
  // eslint-disable-next-line react-hooks/set-state-in-effect -- the greeting follows the clock of the moment the name is known
  useEffect(() => setGreeting(timeGreeting(userName, new Date().getHours())), [userName]);
  // eslint-disable-next-line react-hooks/set-state-in-effect -- the chips are drawn once the screen is shown, not in every render
  useEffect(() => setChips(drawChips()), []);
  return { greeting, chips };
}
