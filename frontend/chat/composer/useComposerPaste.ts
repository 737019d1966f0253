// Pastes on the composer's box, before the editor sees them (only where attachments are on):
// pasted files are attached; a long text (or one that would push the composer over the length
// limit) becomes an attached text file; anything else goes on to the editor.
import { useEffect, useState, type ClipboardEvent } from 'react';
import type { UploadLimits } from '../../platform/files';
import { attachmentErrorMessage, attachmentFailureMessage } from '../attachments/attachmentRules';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import type { UploadScope } from '../uploads/uploadRecords';
import { attachFilesToComposer } from './attachFiles';
import { clipboardFiles } from './clipboardFiles';
import { MAX_MESSAGE_CONTENT_LENGTH } from './composerLength';

export const LONG_PASTE_LENGTH = 10_000;

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** "pasted-text-20260314-1430-7.txt": local date, hours and minutes, then unpadded seconds. */
function pastedTextFileName(now: Date): string {
  const date = `${String(now.getFullYear())}${twoDigits(now.getMonth() + 1)}${twoDigits(now.getDate())}`;
  const time = `${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}`;
  return `pasted-text-${date}-${time}-${String(now.getSeconds())}.txt`;
}

/** The pasted text as a file when it is long, or would push the composer over the limit; else null. */
export function pastedTextAsFile(text: string, currentLength: number, now: Date = new Date()): File | null {
  if (text === '') return null;
  if (text.length < LONG_PASTE_LENGTH && currentLength + text.length <= MAX_MESSAGE_CONTENT_LENGTH) return null;
  return new File([text], pastedTextFileName(now), { type: 'text/plain;charset=utf-8' });
}


export interface ComposerPaste {
  onPaste: (event: ClipboardEvent) => void;
  error: string | null;
}

export interface ComposerPasteOptions {
  enabled: boolean;
  composer: ComposerRuntime;
  limits: UploadLimits;
  scope: UploadScope | null | undefined;
}

/**
 * An error shown under the box, with the composer's text it was shown over. `awaitsPaste` holds
 * the text of a paste that goes on to the editor while its error shows: the change that brings it
 * in is the paste's own, not an edit.
 */
interface ShownError {
  message: string;
  text: string;
  awaitsPaste?: string;
}

/** The error once the composer's text is the given one: kept until an edit, which clears it. */
function afterTextChange(error: ShownError, text: string): ShownError | null {
  if (text === error.text) return error;
  if (error.awaitsPaste !== undefined && text.includes(error.awaitsPaste)) return { message: error.message, text };
  return null;
}

export function useComposerPaste({ enabled, composer, limits, scope }: ComposerPasteOptions): ComposerPaste {
  const [error, setShownError] = useState<ShownError | null>(null);
  const showError = (message: string | null, awaitsPaste?: string) => {
    if (message === null) {
      setShownError(null);
      return;
    }
    const shown: ShownError = { message, text: composer.getState().text };
    if (awaitsPaste !== undefined) shown.awaitsPaste = awaitsPaste;
    setShownError(shown);
  };

  // An edit of the text clears the error.
  const showsError = error !== null;
  useEffect(() => {
    if (!showsError) return;
    return composer.subscribe(() => {
      const { text } = composer.getState();
      setShownError((current) => (current === null ? null : afterTextChange(current, text)));
    });
  }, [composer, showsError]);

  const onPaste = (event: ClipboardEvent) => {
    if (!enabled) return;
    // Every paste starts afresh: one that goes through leaves no earlier error behind.
    setShownError(null);
    const data = event.clipboardData;
    const files = clipboardFiles(data);
    if (files.length > 0) {
      event.preventDefault();
      event.stopPropagation();
      void attachFilesToComposer({
        files,
        attachmentCount: composer.getState().attachments.length,
        scope,
        limits,
        addAttachment: (file) => composer.addAttachment(file),
        setError: (message) => showError(message),
      });
      return;
    }
    const text = data.getData('text/plain').replace(/\r\n?/g, '\n');
    const file = pastedTextAsFile(text, composer.getState().text.length);
    if (file === null) return;
    if (composer.getState().attachments.length >= limits.maxFilesPerTurn) {
      showError(attachmentErrorMessage('too-many-files', limits), text);
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    composer.addAttachment(file).catch((failure: unknown) => {
      const current = composer.getState().text;
      composer.setText(current === '' ? text : `${current}\n${text}`);
      showError(attachmentFailureMessage(failure, limits));
    });
  };

  return { onPaste, error: error?.message ?? null };
}
