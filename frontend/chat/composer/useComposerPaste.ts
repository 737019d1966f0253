// Pastes on the composer's box, before the editor sees them (only where attachments are on):
// pasted files are attached; a long text (or one that would push the composer over the length
// limit) becomes an attached text file; anything else goes on to the editor.
import { useState, type ClipboardEvent } from 'react';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { attachFailureText, attachFiles, tooManyFilesText } from './attachFiles';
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
  maxFilesPerTurn: number;
}

export function useComposerPaste({ enabled, composer, maxFilesPerTurn }: ComposerPasteOptions): ComposerPaste {
  const [error, setError] = useState<string | null>(null);

  const onPaste = (event: ClipboardEvent) => {
    if (!enabled) return;
    const data = event.clipboardData;
    const files = Array.from(data.items)
      .filter((item) => item.kind === 'file')
      .map((item) => item.getAsFile())
      .filter((file): file is File => file !== null);
    if (files.length > 0 || data.files.length > 0) {
      event.preventDefault();
      event.stopPropagation();
      setError(null);
      void attachFiles(composer, files.length > 0 ? files : Array.from(data.files), maxFilesPerTurn).then(setError);
      return;
    }
    const text = data.getData('text/plain').replace(/\r\n?/g, '\n');
    const file = pastedTextAsFile(text, composer.getState().text.length);
    if (file === null) return;
    if (composer.getState().attachments.length >= maxFilesPerTurn) {
      setError(tooManyFilesText(maxFilesPerTurn));
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    setError(null);
    composer.addAttachment(file).catch((failure: unknown) => {
      const current = composer.getState().text;
      composer.setText(current === '' ? text : `${current}\n${text}`);
      setError(attachFailureText(failure));
    });
  };

  return { onPaste, error };
}
