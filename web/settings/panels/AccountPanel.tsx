import { useEffect, useRef, useState } from "react";
import { useInlineConfirm } from "../../foundation";
import { failureMessage, jsonOf, type Pedir } from "../settingsData";
import { PasswordField } from "./PasswordField";
import { accountTexts } from "./panelTexts";

const minLength = 15;
const maxLength = 128;

function errorOf(answer: unknown): string | null {
  const error = (answer as { error?: unknown } | null)?.error;
  return typeof error === "string" && error !== "" ? error : null;
}

/** The account's password, and the deletion of the whole account behind a typed word. */
export function AccountPanel({
  authed,
  hasPassword,
  onUnauthorized,
}: {
  authed: Pedir;
  hasPassword: boolean;
  onUnauthorized: () => void;
}) {
  const signOutRef = useRef(onUnauthorized);
  useEffect(() => {
    signOutRef.current = onUnauthorized;
  });

  const [current, setCurrent] = useState("");
  const [next, setNext] = useState("");
  const [repeat, setRepeat] = useState("");
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState<{ ok: boolean; text: string } | null>(null);

  const confirm = useInlineConfirm();
  const confirming = confirm.asking !== null;
  const [deletePassword, setDeletePassword] = useState("");
  const [typed, setTyped] = useState("");
  const [deleting, setDeleting] = useState(false);
  const [deleteError, setDeleteError] = useState("");

  const tooShortOrLong = next.length < minLength || next.length > maxLength;

  const changePassword = async () => {
    if (next !== repeat) {
      setMessage({ ok: false, text: accountTexts.mismatch });
      return;
    }
    setSaving(true);
    setMessage(null);
    try {
      const body: Record<string, string> = { newPassword: next };
      if (hasPassword) body.currentPassword = current;
      const response = await authed("/api/account/password", {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
      if (response.status === 401) {
        signOutRef.current();
        return;
      }
      if (!response.ok) {
        setMessage({ ok: false, text: errorOf(await jsonOf(response)) ?? accountTexts.failed });
        return;
      }
      setMessage({ ok: true, text: hasPassword ? accountTexts.changed : accountTexts.defined });
      setCurrent("");
      setNext("");
      setRepeat("");
      // The old credentials are gone on the service: the sign-out happens even if this panel is left meanwhile.
      window.setTimeout(() => signOutRef.current(), 900);
    } catch (error) {
      setMessage({ ok: false, text: failureMessage(error) ?? accountTexts.failed });
    } finally {
      setSaving(false);
    }
  };

  const deleteAccount = async () => {
    if (typed !== "APAGAR") return;
    setDeleteError("");
    setDeleting(true);
    try {
      const body: Record<string, string> = { confirm: "APAGAR" };
      if (hasPassword) body.currentPassword = deletePassword;
      const response = await authed("/api/account", {
        method: "DELETE",
        headers: { "content-type": "application/json" },
        body: JSON.stringify(body),
      });
      if (response.ok || response.status === 401) {
        signOutRef.current();
        return;
      }
      setDeleteError(errorOf(await jsonOf(response)) ?? accountTexts.deleteFailed);
    } catch {
      setDeleteError(accountTexts.unreachable);
    } finally {
      setDeleting(false);
    }
  };

  const closeConfirmation = () => {
    confirm.dismiss();
    setDeletePassword("");
    setTyped("");
  };

  const deleteDisabled = deleting || typed !== "APAGAR" || (hasPassword && deletePassword === "");

  return (
    <div className="vn-settings-section">
      <div data-definicao="account.password">
        <p className="vn-settings-label">{hasPassword ? accountTexts.changeLabel : accountTexts.setLabel}</p>
        <div className="vn-settings-pw">
          {hasPassword ? (
            <PasswordField
              label={accountTexts.current}
              autoComplete="current-password"
              value={current}
              onChange={setCurrent}
            />
          ) : null}
          <PasswordField
            label={accountTexts.newPassword}
            autoComplete="new-password"
            minLength={minLength}
            maxLength={maxLength}
            value={next}
            onChange={setNext}
          />
          <PasswordField
            label={accountTexts.repeat}
            autoComplete="new-password"
            minLength={minLength}
            maxLength={maxLength}
            value={repeat}
            onChange={setRepeat}
          />
        </div>
        {message ? (
          message.ok ? (
            <p className="vn-settings-pw-ok" role="status">
              {message.text}
            </p>
          ) : (
            <p className="vn-settings-pw-err" role="alert">
              {message.text}
            </p>
          )
        ) : null}
        <button
          type="button"
          className="vn-settings-save"
          disabled={saving || tooShortOrLong}
          onClick={() => void changePassword()}
        >
          {saving ? accountTexts.saving : hasPassword ? accountTexts.save : accountTexts.set}
        </button>
      </div>

      <div className="vn-settings-danger" data-definicao="account.apagar-conta">
        <p className="vn-settings-danger-title">{accountTexts.deleteTitle}</p>
        <p className="vn-settings-muted">{accountTexts.deleteText}</p>
        {confirming ? (
          <div {...confirm.confirmProps}>
            {hasPassword ? (
              <PasswordField
                label={accountTexts.current}
                autoComplete="current-password"
                value={deletePassword}
                onChange={setDeletePassword}
              />
            ) : null}
            <input
              type="text"
              className="vn-settings-input"
              placeholder={accountTexts.typeWord}
              aria-label={accountTexts.typeWord}
              autoComplete="off"
              spellCheck={false}
              value={typed}
              onChange={(event) => setTyped(event.currentTarget.value)}
            />
            <div className="vn-settings-danger-actions">
              <button type="button" className="vn-settings-back" onClick={closeConfirmation}>
                {accountTexts.cancel}
              </button>
              <button
                type="button"
                className="vn-settings-danger-btn"
                disabled={deleteDisabled}
                onClick={() => void deleteAccount()}
              >
                {deleting ? accountTexts.deleting : accountTexts.deleteNow}
              </button>
            </div>
            {deleteError !== "" ? (
              <p className="vn-settings-pw-err" role="alert">
                {deleteError}
              </p>
            ) : null}
          </div>
        ) : (
          <div className="vn-settings-danger-actions">
            <button
              ref={confirm.askerRef(true)}
              type="button"
              className="vn-settings-danger-btn"
              onClick={() => confirm.ask(true)}
            >
              {accountTexts.deleteOpen}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
