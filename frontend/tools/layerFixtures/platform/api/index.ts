// The area's entry point: apiOrigin is the name nothing outside the platform imports.
export { apiOrigin, apiRoute } from './apiRoute';
