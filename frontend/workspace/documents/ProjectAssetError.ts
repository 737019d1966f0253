// The one error of the assets client: a failed answer mapped to a fixed text by its HTTP status
// (a 400's own message is kept when its body names one).
import { readJsonBody } from '../../platform/api';
import { fieldsOf, isFilledText } from '../../platform/records';

export const PROJECT_ASSET_ERROR_REASONS = ['path_exists', 'too_large', 'unsupported', 'invalid', 'forbidden', 'not_found', 'unknown'] as const;
export type ProjectAssetErrorReason = (typeof PROJECT_ASSET_ERROR_REASONS)[number];

/** The texts of the asset errors, shown as they stand in every language. */
export const PROJECT_ASSET_ERROR_TEXTS: Readonly<Record<ProjectAssetErrorReason, string>> = {
  path_exists: 'An asset already exists at this path.',
  too_large: 'This image is too large.',
  unsupported: 'Assets accept PNG, JPEG, WEBP or GIF images.',
  invalid: 'This file or path is not valid.',
  forbidden: 'Only the uploader or a project admin can delete this asset.',
  not_found: 'This asset could not be found.',
  unknown: 'Something went wrong with this asset.',
};

export class ProjectAssetError extends Error {
  override readonly name = 'ProjectAssetError';
  readonly status: number;
  readonly reason: ProjectAssetErrorReason;

  constructor(message: string, status: number, reason: ProjectAssetErrorReason) {
    super(message);
    this.status = status;
    this.reason = reason;
  }
}

const REASONS_BY_STATUS: Readonly<Record<number, ProjectAssetErrorReason>> = {
  400: 'invalid',
  403: 'forbidden',
  404: 'not_found',
  409: 'path_exists',
  413: 'too_large',
  415: 'unsupported',
};

/** The error of a failed answer: its reason by status, and for a 400 the body's message when it has one. */
export async function projectAssetError(answer: Response): Promise<ProjectAssetError> {
  const reason = REASONS_BY_STATUS[answer.status] ?? 'unknown';
  let message = PROJECT_ASSET_ERROR_TEXTS[reason];
  if (reason === 'invalid') {
    try {
      const body = fieldsOf(await readJsonBody(answer));
      if (isFilledText(body.message)) message = body.message;
    } catch {
      // A body that does not parse keeps the fixed text.
    }
  }
  return new ProjectAssetError(message, answer.status, reason);
}
