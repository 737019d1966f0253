// The API client: request URLs, credentials, correlation ids, the error model and error texts.
export {
  API_ERROR_PARAM_KEYS,
  ApiRequestError,
  UNKNOWN_API_ERROR,
  apiErrorInfoOf,
  isApiErrorParamKey,
  normalizeApiError,
  readApiErrorInfo,
  readJsonBody,
  withFallbackErrorCode,
  type ApiErrorInfo,
  type ApiErrorParamKey,
  type ApiErrorParams,
} from './apiErrors';
export { InvalidRouteSegment, apiCredentialsMode, apiRoute, configuredApiBase, isRouteSegment, rebaseApiPath, setApiBase } from './apiRoute';
export { CORRELATION_HEADER, lastCorrelationId, newCorrelationId, withCorrelationId } from './correlation';
export { apiRequestInit, requestApi, requestApiJson, requestApiOptionalJson, type ApiJsonRequestOptions, type ApiRequestOptions } from './requestApi';
export { useAbortableLoad, type AbortableLoad, type AbortableLoadState } from './useAbortableLoad';
export { apiErrorText, useApiErrorText } from './useApiErrorText';
