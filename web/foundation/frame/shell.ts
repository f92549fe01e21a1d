/** The signed-in user as the pages need it. */
export type SessionUser = { name: string | null; email: string };

/** Stands wherever a page needs the user before the account has answered. */
export const placeholderUser: SessionUser = Object.freeze({ name: null, email: "" });

/** What every full page receives from the app root. */
export type Shell = {
  activePath: string;
  user: SessionUser;
  onNavigate: (path: string) => void;
  onSignOut: () => void;
};
