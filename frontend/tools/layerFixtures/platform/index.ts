export { apiRoute } from './api/apiRoute';
