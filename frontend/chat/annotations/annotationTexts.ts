// The fixed texts of annotations (English and Spanish as shown, never translated) and the capture
// failure that carries a reason.

/** Shown when the stored drafts cannot be read; the provider names it alone, so it stands apart. */
export const ANNOTATION_RESTORE_FAILED_TEXT = 'No pudimos recuperar el borrador. No recargues si tienes comentarios pendientes.';

/** A turn refused while its drafts are incomplete: the session's text, and the send's failure. */
export const ANNOTATION_INCOMPLETE_SESSION_TEXT = 'Complete the comment and resolve the screenshot before sending.';
export const ANNOTATION_INCOMPLETE_TEXT = 'Complete the annotation before sending';

export const ANNOTATION_TEXTS = {
  captureInterrupted: 'La captura se interrumpió. Vuelve a capturar o continúa sin imagen.',
  restoreFailed: ANNOTATION_RESTORE_FAILED_TEXT,
  saveFailed: 'No pudimos guardar el borrador en este navegador. No recargues hasta enviarlo.',
  sendFailed: 'Could not send. Please try again.',
  missingImage: 'Could not include an image of the surface.',
  captureFailed: 'Could not capture the image. Try again or send without an image.',
  surfaceChanged: 'The surface changed during capture. Capture again or send the original context without an image.',
} as const;

/** The capture's refusals, set as the session's error; kept apart so only the capture carries them. */
export const ANNOTATION_CAPTURE_TEXTS = {
  limitExceeded: (limit: number) => `Puedes agregar hasta ${String(limit)} anotaciones por mensaje. Quita una o envía este grupo.`,
  recaptureElsewhere: 'Abre la App original para volver a capturar este comentario.',
  recaptureGone: 'Reopen the surface and select the element to capture it.',
} as const;

export type AnnotationCaptureErrorCode = 'missing-image' | 'invalid-image' | 'surface-changed';

export class AnnotationCaptureError extends Error {
  readonly code: AnnotationCaptureErrorCode;

  constructor(code: AnnotationCaptureErrorCode) {
    super('Annotation capture failed');
    this.name = 'AnnotationCaptureError';
    this.code = code;
  }
}

/** The text shown for a failed capture, or for any failed send. */
export function captureErrorMessage(error: unknown, phase: 'capture' | 'send'): string {
  if (phase === 'send') return ANNOTATION_TEXTS.sendFailed;
  if (!(error instanceof AnnotationCaptureError)) return ANNOTATION_TEXTS.captureFailed;
  switch (error.code) {
    case 'missing-image':
      return ANNOTATION_TEXTS.missingImage;
    case 'invalid-image':
      return ANNOTATION_TEXTS.captureFailed;
    case 'surface-changed':
      return ANNOTATION_TEXTS.surfaceChanged;
    default: {
      const unknownCode: never = error.code;
      return unknownCode;
    }
  }
}

/** A failed send's text, or null when the send was for another chat than the one shown. */
export function sendErrorMessage(error: unknown, failedChatId: string | null | undefined, activeChatId: string | null | undefined): string | null {
  if (failedChatId && activeChatId && failedChatId === activeChatId) return null;
  return captureErrorMessage(error, 'send');
}
