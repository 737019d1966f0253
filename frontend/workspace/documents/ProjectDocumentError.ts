// The one error of the documents client: a failed answer mapped to a fixed text by its HTTP status
// alone (the body is not read). Document calls and folder calls have tables of their own; a delete
// is told apart from the other document calls, and a refused replacement from a path clash.
import { fixedTexts } from '../../platform/i18n';

export const PROJECT_DOCUMENT_ERROR_REASONS = ['path_exists', 'too_large', 'invalid', 'forbidden', 'not_found', 'unknown'] as const;
export type ProjectDocumentErrorReason = (typeof PROJECT_DOCUMENT_ERROR_REASONS)[number];

/**
 * Which call failed, as far as the text depends on it: "delete" (a document delete), "replace" (an
 * upload that replaces a document), "document" (any other document call) or "folder".
 */
export type DocumentCallKind = 'document' | 'delete' | 'replace' | 'folder';

export class ProjectDocumentError extends Error {
  override readonly name = 'ProjectDocumentError';
  readonly status: number;
  readonly reason: ProjectDocumentErrorReason;

  constructor(message: string, status: number, reason: ProjectDocumentErrorReason) {
    super(message);
    this.status = status;
    this.reason = reason;
  }
}

export function isProjectDocumentError(value: unknown): value is ProjectDocumentError {
  return value instanceof ProjectDocumentError;
}

function reasonOf(status: number, call: DocumentCallKind): ProjectDocumentErrorReason {
  switch (status) {
    case 409:
      return 'path_exists';
    case 413:
      return call === 'folder' ? 'unknown' : 'too_large';
    case 400:
      return 'invalid';
    case 403:
      return 'forbidden';
    case 404:
      return 'not_found';
    default:
      return 'unknown';
  }
}

function messageOf(reason: ProjectDocumentErrorReason, call: DocumentCallKind): string {
  const t = fixedTexts('projects');
  if (call === 'folder') {
    switch (reason) {
      case 'path_exists':
        return t('documents.folderErrors.pathExists');
      case 'forbidden':
        return t('documents.folderErrors.forbidden');
      case 'not_found':
        return t('documents.folderErrors.notFound');
      case 'invalid':
        return t('documents.folderErrors.invalid');
      case 'too_large':
      case 'unknown':
        return t('documents.folderErrors.unknown');
      default: {
        const never: never = reason;
        return never;
      }
    }
  }
  switch (reason) {
    case 'path_exists':
      // A replacement is refused with 409 when the document changed after the user chose it.
      return call === 'replace' ? t('documents.errors.changedSinceChosen') : t('documents.errors.pathExists');
    case 'too_large':
      return t('documents.errors.tooLarge');
    case 'invalid':
      return t('documents.errors.invalid');
    case 'forbidden':
      return call === 'delete' ? t('documents.errors.deleteForbidden') : t('documents.errors.changeForbidden');
    case 'not_found':
      return t('documents.errors.notFound');
    case 'unknown':
      return t('documents.errors.unknown');
    default: {
      const never: never = reason;
      return never;
    }
  }
}

/** The error of a failed answer with this status to a call of this kind. */
export function projectDocumentError(status: number, call: DocumentCallKind): ProjectDocumentError {
  const reason = reasonOf(status, call);
  return new ProjectDocumentError(messageOf(reason, call), status, reason);
}
