import { BrandWordmark } from "../foundation/chrome/BrandWordmark";

export interface LoginScreenProps {
  onAuthed: (token: string) => Promise<void>;
}

/** The sign-in screen: the desktop sign-in through the system browser is not built yet. */
export function LoginScreen(_props: LoginScreenProps) {
  return (
    <main className="vn-login">
      <BrandWordmark />
      <p>O início de sessão ainda não está disponível nesta versão.</p>
    </main>
  );
}
