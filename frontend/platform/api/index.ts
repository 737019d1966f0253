// Requests to the workspace API: routes under the API base, answers, errors and correlation ids.
export { type AbortableLoad, type AbortableLoadState, useAbortableLoad } from './useAbortableLoad';
export {
  type ApiErrorInfo,
  apiErrorInfoOf,
  ApiRequestError,
  normalizeApiError,
  readApiErrorInfo,
  readJsonBody,
  UNKNOWN_API_ERROR,
  withFallbackErrorCode,
} from './apiErrors';
export {
  apiCredentialsMode,
  apiRoute,
  configuredApiBase,
  InvalidRouteSegment,
  isRouteSegment,
  rebaseApiPath,
  setApiBase,
} from './apiRoute';
export { apiErrorText, useApiErrorText } from './useApiErrorText';
export {
  type ApiRequestOptions,
  type ReadApiError,
  requestApi,
  requestApiAnswer,
  requestApiJson,
  requestApiOptionalJson,
  requestFailed,
} from './requestApi';
export { CORRELATION_HEADER, lastCorrelationId, newCorrelationId, withCorrelationId } from './correlation';
