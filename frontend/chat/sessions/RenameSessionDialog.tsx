// Renames a session. It opens with the title selected, refuses an empty or unchanged name before
// calling its owner, and keeps the typed value and stays open when the save fails; while the save
// runs nothing dismisses it.
import { useEffect, useId, useRef, useState } from 'react';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, Input, Label, useModalDialog } from '../../platform/ui';
import { MAX_SESSION_TITLE_LENGTH } from './titleFromFirstMessage';
import { RENAME_SESSION_TEXTS as TEXTS } from './sessionDialogTexts';
import { useDialogWork } from './useDialogWork';

export interface SessionSummary {
  id: string;
  title: string;
}

export interface RenameSessionDialogProps {
  /** The session to rename; null closes the dialog. */
  session: SessionSummary | null;
  onClose: () => void;
  /** Saves the trimmed title; a rejection's message is shown in the dialog. */
  onRename: (id: string, title: string) => Promise<unknown>;
  testIdPrefix?: string;
}

export function RenameSessionDialog({ session, onClose, onRename, testIdPrefix = 'session-rename' }: RenameSessionDialogProps) {
  const dialogRef = useModalDialog(session !== null);
  const inputRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const inputId = useId();
  const errorId = useId();
  const sessionId = session?.id ?? null;
  const work = useDialogWork(sessionId);
  const [value, setValue] = useState(session?.title ?? '');
  // Each opening, for another session or anew, starts from the session's title.
  const [shownId, setShownId] = useState(sessionId);
  if (shownId !== sessionId) {
    setShownId(sessionId);
    setValue(session?.title ?? '');
  }
  useEffect(() => {
    if (sessionId === null) return;
    const frame = requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, [sessionId]);

  const trimmed = value.trim();
  const unchanged = session !== null && trimmed === session.title;
  const close = () => {
    if (!work.busy) onClose();
  };
  const save = async () => {
    if (session === null || work.busy || unchanged) return;
    if (trimmed === '') {
      work.setError(TEXTS.empty);
      return;
    }
    if (await work.run(() => onRename(session.id, trimmed), TEXTS.failed)) onClose();
  };
  const submitTitle = work.busy ? TEXTS.savingTitle : trimmed === '' ? TEXTS.emptyTitle : unchanged ? TEXTS.unchangedTitle : undefined;
  const busyTitle = work.busy ? TEXTS.savingTitle : undefined;
  const id = (part: string) => `${testIdPrefix}-${part}`;

  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={close} isDismissDisabled={work.busy} data-testid={id('dialog')}>
      {session && (
        <form
          className="flex flex-col gap-(--modal-space)"
          data-testid={id('form')}
          noValidate
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <h2 id={titleId} data-testid={id('title')} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {TEXTS.heading}
          </h2>
          <DialogCloseButton
            type="button"
            aria-label={TEXTS.close}
            title={busyTitle}
            disabled={work.busy}
            onClick={close}
            data-testid={id('close')}
          />
          <div className="flex flex-col gap-2">
            <Label htmlFor={inputId}>{TEXTS.field}</Label>
            <Input
              ref={inputRef}
              id={inputId}
              required
              maxLength={MAX_SESSION_TITLE_LENGTH}
              value={value}
              aria-invalid={work.error !== null}
              aria-describedby={work.error !== null ? errorId : undefined}
              onChange={(event) => {
                setValue(event.target.value);
              }}
              data-testid={id('input')}
            />
          </div>
          {work.error !== null && (
            <Alert variant="destructive" id={errorId} data-testid={id('error')}>
              <AlertDescription>{work.error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={work.busy} title={busyTitle} onClick={close} data-testid={id('cancel')}>
              {TEXTS.cancel}
            </Button>
            <Button type="submit" disabled={work.busy || trimmed === '' || unchanged} title={submitTitle} data-testid={id('submit')}>
              {work.busy ? TEXTS.saving : TEXTS.save}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
