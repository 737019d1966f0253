export const world = 'page world';
