import { useRoutes } from 'react-router';
import { APP_ROUTES } from './routeTable';

/** The route switch: the page of the current address. */
export function AppRoutes() {
  return useRoutes(APP_ROUTES);
}
