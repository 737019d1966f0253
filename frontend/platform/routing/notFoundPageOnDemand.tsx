// The "page not found" page as a route element: its code loads only when an address matches no
// page, as the other pages outside the session gate do.
import { onDemand } from './routeRows';

export const notFoundPageElement = onDemand(() => import('./NotFoundPage'), (module) => module.NotFoundPage);
