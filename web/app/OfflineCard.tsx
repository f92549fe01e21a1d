/** The failed account load: the service's address and a retry. */
export function OfflineCard({ serverUrl, onRetry }: { serverUrl: string; onRetry: () => void }) {
  return (
    <div className="vn-offline">
      <div className="vn-offline-card">
        <p className="vn-offline-title">Não foi possível ligar ao servidor.</p>
        <p className="vn-offline-sub">{`Servidor: ${serverUrl}`}</p>
        <button type="button" className="vn-offline-retry" onClick={onRetry}>
          Tentar de novo
        </button>
      </div>
    </div>
  );
}
