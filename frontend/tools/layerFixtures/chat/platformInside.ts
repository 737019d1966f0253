// Deliberate fault: the platform's inner files instead of its entry point.
export { apiRoute } from '../platform/api/apiRoute';
