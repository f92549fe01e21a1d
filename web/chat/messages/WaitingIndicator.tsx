const searchWords = /pesquis|search|web/i;

/** The animated dot with the status text while a reply starts or a tool runs. */
export function WaitingIndicator({ label }: { label?: string | null }) {
  const text = label || "A pensar";
  const look = searchWords.test(text) ? "search" : "think";
  return (
    <div className="vn-wait" role="status" aria-label={text}>
      <span className={`vn-wait-dot vn-wait-${look}`} aria-hidden="true">
        {look === "search" ? <span className="vn-wait-sat" /> : null}
        <span className="vn-wait-halo" />
        <span className="vn-wait-core" />
      </span>
      <span className="vn-wait-label" aria-hidden="true">
        {text}
        <span className="vn-wait-dots">
          <i />
          <i />
          <i />
        </span>
      </span>
    </div>
  );
}
