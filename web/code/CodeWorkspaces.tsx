import { BrandSymbolIcon, PortalsEnabledContext, AppRail, type SessionUser, type Shell } from "../foundation";

export type CodeWorkspacesProps = {
  visible: boolean;
  serverUrl: string;
  token: string;
  user: SessionUser;
  shell: Shell;
  onUnauthorized: () => void;
};

/**
 * Placeholder of the coding workspace until Vorn Code lands. Like the real one, nothing of it reaches the title bar
 * while it is hidden.
 */
export function CodeWorkspaces({ visible, shell }: CodeWorkspacesProps) {
  return (
    <PortalsEnabledContext.Provider value={visible}>
      <div className="vn-app-frame">
        <AppRail shell={shell} />
        <main className="vn-app-main">
          <div className="vn-app-scroll">
            <div className="vn-app-content">
              <header className="vn-page-hero">
                <div>
                  <h1>
                    <BrandSymbolIcon /> Vorn Code
                  </h1>
                  <p>O Vorn Code ainda não está disponível nesta versão da aplicação.</p>
                </div>
              </header>
            </div>
          </div>
        </main>
      </div>
    </PortalsEnabledContext.Provider>
  );
}
