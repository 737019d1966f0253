// The dialog that sends a feedback report: a description, the screenshot (automatic, uploaded or
// none) and the disclosure of what goes with it. Its texts are fixed English.
import { ImagePlus, RotateCcw, Trash2, Upload } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { Button, DialogCloseButton, DialogSurface, mergeClassNames, Textarea, useModalDialog } from '../../platform/ui';
import { FEEDBACK_DESCRIPTION_MAX_LENGTH } from './feedbackReport';
import { AUTOMATIC_SCREENSHOT_LABEL, useFeedbackSending } from './feedbackSending';

export interface FeedbackDialogProps {
  open: boolean;
  screenshot: Blob | null;
  onClose: () => void;
}

const SENDING_TITLE = 'Sending feedback';

/** The blob as a data address while it is shown; read anew when it changes. */
function usePreviewAddress(blob: Blob | null, shown: boolean): string | null {
  const [preview, setPreview] = useState<{ blob: Blob; address: string } | null>(null);
  useEffect(() => {
    if (!blob || !shown) return undefined;
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === 'string') setPreview({ blob, address: reader.result });
    };
    reader.readAsDataURL(blob);
    return () => reader.abort();
  }, [blob, shown]);
  return shown && preview !== null && preview.blob === blob ? preview.address : null;
}

export function FeedbackDialog({ open, screenshot: automatic, onClose }: FeedbackDialogProps) {
  const dialogRef = useModalDialog(open);
  const descriptionRef = useRef<HTMLTextAreaElement>(null);
  const fileRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const sending = useFeedbackSending(automatic, onClose);
  const { reset } = sending;
  const preview = usePreviewAddress(sending.screenshot, open);

  useEffect(() => {
    if (!open) return undefined;
    reset();
    const frame = requestAnimationFrame(() => descriptionRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open, reset]);

  const close = () => {
    if (!sending.sending) onClose();
  };
  const blank = sending.description.trim() === '';
  const hasScreenshot = sending.screenshot !== null;
  const uploaded = sending.choice.kind === 'uploaded' ? sending.choice.file : null;
  const label = uploaded?.name ?? AUTOMATIC_SCREENSHOT_LABEL;

  return (
    <DialogSurface
      ref={dialogRef}
      size="wide"
      aria-labelledby={titleId}
      data-testid="feedback-dialog"
      onDismiss={close}
      isDismissDisabled={sending.sending}
      onClose={() => {
        if (open) onClose();
      }}
    >
      {open && (
        <form
          className="flex flex-col gap-(--modal-space)"
          onSubmit={(event) => {
            event.preventDefault();
            void sending.send();
          }}
        >
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            Send feedback
          </h2>
          <DialogCloseButton
            type="button"
            aria-label="Close feedback dialog"
            title={sending.sending ? SENDING_TITLE : undefined}
            disabled={sending.sending}
            onClick={close}
          />
          <Textarea
            ref={descriptionRef}
            aria-label="Describe the issue"
            placeholder="Describe the issue"
            rows={4}
            required
            maxLength={FEEDBACK_DESCRIPTION_MAX_LENGTH}
            disabled={sending.sending}
            value={sending.description}
            onChange={(event) => sending.setDescription(event.target.value)}
          />
          <section aria-labelledby={`${titleId}-screenshot`} className="flex flex-col gap-2">
            <h3 id={`${titleId}-screenshot`} className="text-sm font-medium">
              Screenshot (optional)
            </h3>
            <p className="text-xs text-muted-foreground">
              {hasScreenshot
                ? 'This report includes the displayed screenshot and technical details of your session.'
                : 'This report includes technical details of your session. No screenshot is attached.'}
            </p>
            <div
              data-testid="feedback-screenshot-frame"
              className={mergeClassNames(
                'group relative flex min-h-32 items-center justify-center overflow-hidden rounded-md border border-border',
                hasScreenshot ? 'border-solid bg-muted' : 'border-dashed',
              )}
            >
              {hasScreenshot && preview !== null ? (
                <img
                  src={preview}
                  title={label}
                  alt={uploaded ? 'Selected screenshot' : 'Screenshot of the current screen'}
                  className="max-h-56 w-full object-contain"
                  onError={sending.previewFailed}
                />
              ) : null}
              {hasScreenshot ? null : (
                <div className="flex flex-col items-center gap-1 p-4 text-center">
                  <ImagePlus aria-hidden="true" className="size-5 text-muted-foreground" />
                  <p className="text-sm">Add a screenshot to show the issue</p>
                  <p className="text-xs text-muted-foreground">PNG, up to 5 MB. Only one screenshot is sent.</p>
                </div>
              )}
              <div
                className={mergeClassNames(
                  'absolute inset-x-0 bottom-0 flex flex-wrap justify-center gap-2 bg-gradient-to-t from-popover/95 to-transparent p-2',
                  hasScreenshot &&
                    '[@media(hover:hover)]:opacity-0 [@media(hover:hover)]:group-focus-within:opacity-100 [@media(hover:hover)]:group-hover:opacity-100',
                  !hasScreenshot && 'static bg-none',
                )}
              >
                <Button type="button" variant="outline" size="sm" disabled={sending.sending} onClick={() => fileRef.current?.click()}>
                  <Upload aria-hidden="true" />
                  {hasScreenshot ? 'Upload image' : 'Upload screenshot'}
                </Button>
                {!hasScreenshot && automatic !== null ? (
                  <Button type="button" variant="outline" size="sm" disabled={sending.sending} onClick={sending.restoreAutomatic}>
                    <RotateCcw aria-hidden="true" />
                    Use automatic screenshot
                  </Button>
                ) : null}
                {hasScreenshot ? (
                  <Button type="button" variant="outline" size="sm" disabled={sending.sending} onClick={sending.remove}>
                    <Trash2 aria-hidden="true" />
                    Remove
                  </Button>
                ) : null}
              </div>
              <input
                ref={fileRef}
                type="file"
                hidden
                accept="image/png,.png"
                aria-label="Upload screenshot"
                data-testid="feedback-screenshot-input"
                onChange={(event) => {
                  sending.chooseFile(event.target.files?.[0]);
                  event.target.value = '';
                }}
              />
            </div>
            {sending.screenshotError !== null ? (
              <p role="alert" className="text-sm text-destructive">
                {sending.screenshotError}
              </p>
            ) : null}
          </section>
          {sending.submitError !== null ? (
            <p role="alert" className="text-sm text-destructive" data-testid="feedback-submit-error">
              {sending.submitError}
            </p>
          ) : null}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={sending.sending} onClick={close}>
              Cancel
            </Button>
            <Button
              type="submit"
              aria-busy={sending.sending || undefined}
              disabled={sending.sending || blank}
              title={sending.sending ? SENDING_TITLE : blank ? 'Describe the issue before sending' : undefined}
            >
              {sending.sending ? 'Sending…' : 'Send'}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
