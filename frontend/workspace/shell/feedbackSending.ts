// The feedback dialog's workflow: the screenshot the user chose, and one submission at a time with
// its outcome. The dialog only draws what this hook holds.
import { useCallback, useRef, useState } from 'react';
import { lastCorrelationId, newCorrelationId } from '../../platform/api';
import { BUILD_VERSION } from '../../platform/config';
import { diagnosticsSnapshot } from '../../platform/diagnostics';
import { toast } from '../../platform/ui';
import {
  buildFeedbackContext,
  documentTheme,
  FEEDBACK_FAILED_MESSAGE,
  feedbackUploadError,
  FeedbackSubmissionError,
  submitFeedbackReport,
} from './feedbackReport';

/** Which screenshot goes with the report: the automatic one, none, or a file the user uploaded. */
export type ScreenshotChoice = { kind: 'automatic' } | { kind: 'none' } | { kind: 'uploaded'; file: File };

export const AUTOMATIC_SCREENSHOT_LABEL = 'Automatic screenshot';

export function effectiveScreenshot(choice: ScreenshotChoice, automatic: Blob | null): Blob | null {
  switch (choice.kind) {
    case 'automatic':
      return automatic;
    case 'none':
      return null;
    case 'uploaded':
      return choice.file;
    default: {
      const unknown: never = choice;
      return unknown;
    }
  }
}

/** The report's context as the page stands now. */
export function currentFeedbackContext() {
  return buildFeedbackContext({
    path: window.location.pathname,
    query: window.location.search,
    viewport: { w: window.innerWidth, h: window.innerHeight },
    userAgent: navigator.userAgent,
    buildVersion: BUILD_VERSION,
    theme: documentTheme(),
    correlationId: lastCorrelationId() ?? newCorrelationId(),
  });
}

export interface FeedbackSending {
  description: string;
  setDescription: (text: string) => void;
  sending: boolean;
  submitError: string | null;
  choice: ScreenshotChoice;
  screenshotError: string | null;
  screenshot: Blob | null;
  chooseFile: (file: File | undefined) => void;
  remove: () => void;
  restoreAutomatic: () => void;
  previewFailed: () => void;
  send: () => Promise<void>;
  reset: () => void;
}

export function useFeedbackSending(automatic: Blob | null, onSent: () => void): FeedbackSending {
  const [description, setDescription] = useState('');
  const [sending, setSending] = useState(false);
  const [submitError, setSubmitError] = useState<string | null>(null);
  const [choice, setChoice] = useState<ScreenshotChoice>({ kind: 'automatic' });
  const [screenshotError, setScreenshotError] = useState<string | null>(null);
  // Set before the first await, so a second submit before the screen updates is ignored.
  const inFlight = useRef(false);
  const screenshot = effectiveScreenshot(choice, automatic);

  const reset = useCallback(() => {
    setDescription('');
    setSending(false);
    setSubmitError(null);
    setChoice({ kind: 'automatic' });
    setScreenshotError(null);
    inFlight.current = false;
  }, []);

  const chooseFile = (file: File | undefined) => {
    if (!file || inFlight.current) return;
    const error = feedbackUploadError(file);
    setScreenshotError(error);
    if (error === null) setChoice({ kind: 'uploaded', file });
  };
  const remove = () => {
    setChoice({ kind: 'none' });
    setScreenshotError(null);
  };
  const restoreAutomatic = () => {
    setChoice({ kind: 'automatic' });
    setScreenshotError(null);
  };
  const previewFailed = () => {
    setChoice({ kind: 'none' });
    setScreenshotError('Could not display this image. Choose another PNG screenshot.');
  };

  const send = async () => {
    const text = description.trim();
    if (inFlight.current || text === '') return;
    inFlight.current = true;
    setSending(true);
    setSubmitError(null);
    try {
      const answer = await submitFeedbackReport({ description: text, context: currentFeedbackContext(), diagnostics: diagnosticsSnapshot(), screenshot });
      toast.success('Feedback sent', `#${answer.shortId}`);
      onSent();
    } catch (error) {
      setSubmitError(error instanceof FeedbackSubmissionError ? error.message : FEEDBACK_FAILED_MESSAGE);
      toast.error('Feedback not sent');
    } finally {
      inFlight.current = false;
      setSending(false);
    }
  };

  return { description, setDescription, sending, submitError, choice, screenshotError, screenshot, chooseFile, remove, restoreAutomatic, previewFailed, send, reset };
}
