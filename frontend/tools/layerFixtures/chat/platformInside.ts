// Deliberate fault: a platform area's inner files instead of its entry point.
export { apiRoute } from '../platform/api/apiRoute';
